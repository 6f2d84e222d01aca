#pragma once
// The GLES 3.0 API, in one place so every back-end file includes the same headers.
#include <GLES3/gl3.h>
