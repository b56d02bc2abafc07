#pragma once

// The Windows API, without the parts of windows.h that clash with Qt and
// the standard library (min/max macros, rarely used services).
#ifdef Q_OS_WIN
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif
