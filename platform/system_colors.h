#pragma once

#include <cstdint>

namespace DAZodadeNS::platform {

/// The parts of a desktop that CSS 2 can ask the colour of.
enum class SystemColor {
  ACTIVE_BORDER,
  ACTIVE_CAPTION,
  APP_WORKSPACE,
  BACKGROUND,
  BUTTON_FACE,
  BUTTON_HIGHLIGHT,
  BUTTON_SHADOW,
  BUTTON_TEXT,
  CAPTION_TEXT,
  DARK_SHADOW,
  GRAY_TEXT,
  HIGHLIGHT,
  HIGHLIGHT_TEXT,
  INACTIVE_BORDER,
  INACTIVE_CAPTION,
  INACTIVE_CAPTION_TEXT,
  INFO_BACKGROUND,
  INFO_TEXT,
  LIGHT_SHADOW,
  MENU,
  MENU_TEXT,
  SCROLLBAR,
  WINDOW,
  WINDOW_FRAME,
  WINDOW_TEXT,
};

/// 0x00RRGGBB.
uint32_t systemColor(SystemColor part);

}  // namespace DAZodadeNS::platform
