#pragma once

// Unit Channels: 8-bit channels, 24-bit surfaces, blending kernels, alignment and framing.
#include "graphics/Aligns.h"
#include "graphics/Channel.h"
#include "graphics/ChannelError.h"
#include "graphics/Kernels.h"
#include "graphics/ProChannel.h"
#include "graphics/RGBChannel.h"
