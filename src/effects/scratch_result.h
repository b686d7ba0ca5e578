// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/bitmap.h"

// The operations that build a new picture (filters, turns, mirrors, resizing) build it in
// a second bitmap, `scratch`, whose memory is kept between operations.
namespace tonvik::effects {

// Makes `scratch` a width x height pf32bit picture (reusing its memory) and then brings
// `work` to pf32bit. The scratch goes first, so a failure there leaves the picture as it
// was.
void PrepareResult(TBitmap& work, TBitmap& scratch, int width, int height);

// The result in `scratch` becomes the working picture; the old one stays in `scratch`.
void TakeResult(TBitmap& work, TBitmap& scratch);

} // namespace tonvik::effects
