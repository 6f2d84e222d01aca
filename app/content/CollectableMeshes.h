#pragma once
// CollectableMeshes: what a chopped tree throws out. Each is modelled in the unit box that the
// collectable template scales to its collider's size, so the look fills its body:
//   "MoneyBundle"  a stack of notes with a paper band round its middle
//   "GoldBar"      a bevelled ingot, narrower on top
//   "DiamondRing"  a band standing in the xy plane with a cut stone on top
#include "engine/render/gles3/MeshData.h"

namespace harvest::content {

engine::gles3::MeshData BuildMoneyBundle();
// The money case the bundles stack in: an open leather case (tray, walls, handle, clasps) with its
// lid standing open behind; about 1.5 x 0.35 x 1 metres, its floor at y = 0.
engine::gles3::MeshData BuildBriefCaseShell();
engine::gles3::MeshData BuildBriefCaseTrim(); // its handle and clasps, in another colour
engine::gles3::MeshData BuildGoldBar();
engine::gles3::MeshData BuildDiamondRing();

} // namespace harvest::content
