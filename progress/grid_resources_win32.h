// The GDI objects every registered grid owns: fonts, brush, pen and the off-screen surface.
#pragma once

#include <windows.h>
#include "progress/grid_model.h"

// Replaces `window`'s surface with one of its current client size. Nothing without a record.
void RebuildGridSurface(HWND window);

// Deletes the fonts, brush, pen and surface of an unregistered record.
void ReleaseGridResources(GridRecord& record);
