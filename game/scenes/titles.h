#pragma once
// The ending of the two title rooms (the opening quote and the intro): the fade layer raised to
// black over `seconds` while every text fades out over 3 s. The music is left alone; the
// intro's ends when its room changes.
namespace game {

void fade_out_titles(double seconds);

}  // namespace game
