#pragma once
// Forward declarations of the economy (the account, the upgrade tiers and their buttons), for
// headers that only pass pointers around. The upgrade enumeration is in UpgradeType.h.
class BriefCase;
class CurrencyManager;
class TierData;
class UpgradeButton;
class UpgradeManager;
struct Tier;
