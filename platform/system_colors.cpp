// This system has no one desktop to ask, so the colours are those of a plain light theme.

#include "platform/system_colors.h"

namespace DAZodadeNS::platform {

uint32_t systemColor(SystemColor part) {
  switch (part) {
    case SystemColor::ACTIVE_BORDER: return 0xB4B4B4;
    case SystemColor::ACTIVE_CAPTION: return 0x99B4D1;
    case SystemColor::APP_WORKSPACE: return 0xABABAB;
    case SystemColor::BACKGROUND: return 0x3A6EA5;
    case SystemColor::BUTTON_FACE:
    case SystemColor::MENU: return 0xF0F0F0;
    case SystemColor::BUTTON_SHADOW: return 0xA0A0A0;
    case SystemColor::DARK_SHADOW: return 0x696969;
    case SystemColor::GRAY_TEXT: return 0x6D6D6D;
    case SystemColor::HIGHLIGHT: return 0x0078D7;
    case SystemColor::INACTIVE_BORDER: return 0xF4F7FC;
    case SystemColor::INACTIVE_CAPTION: return 0xBFCDDB;
    case SystemColor::INFO_BACKGROUND: return 0xFFFFE1;
    case SystemColor::LIGHT_SHADOW: return 0xE3E3E3;
    case SystemColor::SCROLLBAR: return 0xC8C8C8;
    case SystemColor::WINDOW_FRAME: return 0x646464;
    case SystemColor::BUTTON_HIGHLIGHT:
    case SystemColor::HIGHLIGHT_TEXT:
    case SystemColor::WINDOW: return 0xFFFFFF;
    case SystemColor::BUTTON_TEXT:
    case SystemColor::CAPTION_TEXT:
    case SystemColor::INACTIVE_CAPTION_TEXT:
    case SystemColor::INFO_TEXT:
    case SystemColor::MENU_TEXT:
    case SystemColor::WINDOW_TEXT: break;
  }
  return 0x000000;
}

}  // namespace DAZodadeNS::platform
