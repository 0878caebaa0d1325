#pragma once
// The records of a dialog: one line (its localisation key and sheet, an optional format
// argument, the colour code of its box and its typing speed), the title plate, the box
// choice, one character on screen, and a bundle of the three for hosts.
#include <string>

#include "platform/core/Math.h"

namespace modules::guidance {

enum class eCharacterAlignment { Left = 0, Right = 1, Center = 2 };

struct DialogMessageData {
  enum class eTextSpeed { Normal = 0, Slow = 1, Fast = 2 };
  static constexpr const char* DEFAULT_COLOR = "DEFAULT";

  std::string messageKey;
  std::string sheet;
  std::string format;
  std::string colorCode = DEFAULT_COLOR;
  eTextSpeed speed = eTextSpeed::Normal;

  DialogMessageData() = default;
  DialogMessageData(std::string key, std::string sheetName) : messageKey(std::move(key)), sheet(std::move(sheetName)) {}
  DialogMessageData(std::string key, std::string sheetName, eTextSpeed textSpeed, std::string color)
      : messageKey(std::move(key)), sheet(std::move(sheetName)), colorCode(std::move(color)), speed(textSpeed) {}

  // Characters a second: Normal 30, Slow 20, Fast 45.
  static float SpeedOf(eTextSpeed speed);
  float textSpeed() const { return SpeedOf(speed); }
  // The localised text, with format in its "{0}" when format is not empty.
  std::string Message() const;
};

struct DialogTitleData {
  enum class eAlignment { Left = 0, Right = 1, Center = 2 };

  std::string titleKey;
  std::string titleSheet;
  std::string colorCode = DialogMessageData::DEFAULT_COLOR;
  eAlignment alignment = eAlignment::Left;

  DialogTitleData() = default;
  DialogTitleData(std::string key, std::string sheet) : titleKey(std::move(key)), titleSheet(std::move(sheet)) {}
  DialogTitleData(std::string key, std::string sheet, eAlignment align, std::string color)
      : titleKey(std::move(key)), titleSheet(std::move(sheet)), colorCode(std::move(color)), alignment(align) {}

  std::string Title() const;
};

struct DialogBoxData {
  int32_t boxType = 0;
};

struct DialogCharacterData {
  std::string characterId;
  std::string expression;
  std::string colorCode;
  bool focus = false;
  bool flipped = false;
  eCharacterAlignment entryPoint = eCharacterAlignment::Left;
  eCharacterAlignment alignment = eCharacterAlignment::Left;
  platform::Vec2 offset{0};

  DialogCharacterData() = default;
  DialogCharacterData(std::string id, std::string expr) : characterId(std::move(id)), expression(std::move(expr)) {}
  DialogCharacterData(std::string id, std::string expr, bool hasFocus, bool isFlipped, eCharacterAlignment entry,
                      eCharacterAlignment align, platform::Vec2 off, std::string color)
      : characterId(std::move(id)),
        expression(std::move(expr)),
        colorCode(std::move(color)),
        focus(hasFocus),
        flipped(isFlipped),
        entryPoint(entry),
        alignment(align),
        offset(off) {}
};

struct DialogData {
  DialogMessageData message;
  DialogCharacterData character;
  DialogTitleData title;
};

}  // namespace modules::guidance
