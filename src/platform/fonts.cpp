#include "platform/fonts.h"

// The tables themselves are generated at build time (fontgen).
namespace platform::fonts {
namespace generated {
extern const BitmapFont kBitmap8x8;
extern const BitmapFont kBitmap8x14;
extern const StrokeFont kSmall;
extern const StrokeFont kTriplex;
}  // namespace generated

const BitmapFont& bitmap8x8() { return generated::kBitmap8x8; }
const BitmapFont& bitmap8x14() { return generated::kBitmap8x14; }
const StrokeFont& smallFont() { return generated::kSmall; }
const StrokeFont& triplexFont() { return generated::kTriplex; }

}  // namespace platform::fonts
