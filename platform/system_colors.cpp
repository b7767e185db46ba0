// This system has no one desktop to ask, so the colours are those of a plain light theme.

#include "platform/system_colors.h"

#include <cstddef>
#include <iterator>

namespace DAZodadeNS::platform {
namespace {

// The part is kept only so that the check below can compare it with the entry's position; the
// lookup reads rgb alone.
struct Entry {
  SystemColor part;
  uint32_t rgb;
};

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kFace = 0xF0F0F0;

// In the order of SystemColor, which the check below holds it to.
constexpr Entry kColors[] = {
    {SystemColor::ACTIVE_BORDER, 0xB4B4B4},
    {SystemColor::ACTIVE_CAPTION, 0x99B4D1},
    {SystemColor::APP_WORKSPACE, 0xABABAB},
    {SystemColor::BACKGROUND, 0x3A6EA5},
    {SystemColor::BUTTON_FACE, kFace},
    {SystemColor::BUTTON_HIGHLIGHT, kWhite},
    {SystemColor::BUTTON_SHADOW, 0xA0A0A0},
    {SystemColor::BUTTON_TEXT, kBlack},
    {SystemColor::CAPTION_TEXT, kBlack},
    {SystemColor::DARK_SHADOW, 0x696969},
    {SystemColor::GRAY_TEXT, 0x6D6D6D},
    {SystemColor::HIGHLIGHT, 0x0078D7},
    {SystemColor::HIGHLIGHT_TEXT, kWhite},
    {SystemColor::INACTIVE_BORDER, 0xF4F7FC},
    {SystemColor::INACTIVE_CAPTION, 0xBFCDDB},
    {SystemColor::INACTIVE_CAPTION_TEXT, kBlack},
    {SystemColor::INFO_BACKGROUND, 0xFFFFE1},
    {SystemColor::INFO_TEXT, kBlack},
    {SystemColor::LIGHT_SHADOW, 0xE3E3E3},
    {SystemColor::MENU, kFace},
    {SystemColor::MENU_TEXT, kBlack},
    {SystemColor::SCROLLBAR, 0xC8C8C8},
    {SystemColor::WINDOW, kWhite},
    {SystemColor::WINDOW_FRAME, 0x646464},
    {SystemColor::WINDOW_TEXT, kBlack},
};

// The loop compares each entry's part with its index, which finds entries that are swapped or left
// out in the middle. The last line finds those left out at the end: with 24 entries the loop would
// pass, but 24 + 1 is not 24. It relies on WINDOW_TEXT being the last enumerator.
constexpr bool inEnumOrder() {
  for (size_t i = 0; i < std::size(kColors); ++i)
    if (static_cast<size_t>(kColors[i].part) != i) return false;
  return static_cast<size_t>(SystemColor::WINDOW_TEXT) + 1 == std::size(kColors);
}
static_assert(inEnumOrder());

}  // namespace

// The value serves directly as an index: BUTTON_FACE is 4 and fetches the fifth entry, 0xF0F0F0. A
// negative value becomes a huge size_t, so one comparison turns values beyond either end into
// black.
uint32_t systemColor(SystemColor part) {
  const auto index = static_cast<size_t>(part);
  return index < std::size(kColors) ? kColors[index].rgb : kBlack;
}

}  // namespace DAZodadeNS::platform
