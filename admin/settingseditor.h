#pragma once
// The parameter editor's model: the values of its seven pages, read from the flag strings once
// when the editor opens and written back by confirm, every item through the settings catalogue.
// Confirm changes only the editor's own positions of the ten strings; every other character stays.
#include <QList>
#include <QString>
#include <optional>
#include <vector>

#include "frame/settings/globals.h"
#include "frame/settings/settingscatalog.h"

namespace sp::db {
class Database;
}

namespace sp::admin {

inline constexpr char kSetmarkName[] = "setmark";
inline constexpr char kSetmarkCaption[] = "系統參數設定處理";
inline constexpr char kSetmarkLogCommand[] = "參數設定";
inline constexpr char kMsgSetmarkDone[] = "S系統參數更新完成,請關閉本系統,重新進入";
// A change that is in force at once (every screen opened afterwards reads it).
inline constexpr char kMsgSetmarkSaved[] = "S系統參數更新完成";
inline constexpr char kMsgTempPathEmpty[] = "W暫存目錄不可空白,請重新輸入!";
inline constexpr int kFolderBoxWidth = 30;
inline constexpr int kTempPathBoxWidth = 30;

class SettingsEditor {
 public:
  // How an item shows its setting.
  enum class Control {
    Option,   // option number from 1: the stored digit + 1
    Spinner,  // the stored digit; blank or not a digit 0
    Tick,     // ticked when the stored character is "1"
    Text,     // the stored characters, trailing blanks included
    Folder,   // a folder box of 30 over one or two settings
  };
  static Control control(frame::setting::Id id);
  // The catalogue's items of the editor, in the catalogue's order; page 0 for all pages.
  static std::vector<frame::setting::Id> items(int page = 0);
  // The supplier custom fields: held as read, never written back.
  static bool isHeld(frame::setting::Id id);
  // The names the editor shows blank while they hold the untouched "0" fill (the receipt
  // printers' names, the receipt's tax ID, the custom fields' captions); left blank, they store
  // back as read.
  static bool isName(frame::setting::Id id);
  // The folder box a path setting belongs to.
  static frame::setting::Link folderOf(frame::setting::Id id);
  // Whether going from `before` to `after` changes what only the start-up reads: the login
  // (signing in and the rights), the linked data folders (the search path and which databases
  // are this program's) and the temporary folder (made at start-up).
  static bool restartNeeded(const frame::Globals& before, const frame::Globals& after);

  // Reads every item from the strings and the colour and temporary folder from `g`.
  void load(const frame::Globals& g = frame::globals());

  // Option groups: the option number (1 for the first). A stored digit beyond the options gives
  // that number all the same, so that an untouched item stores back what it read.
  int option(frame::setting::FlagKey key) const;
  void setOption(frame::setting::FlagKey key, int option);
  int spinner(frame::setting::NumberKey key) const;
  void setSpinner(frame::setting::NumberKey key, int value);
  bool ticked(frame::setting::FlagKey key) const;
  void setTicked(frame::setting::FlagKey key, bool on);
  // Text boxes (text, count and rate settings): the box's text. Layout boxes show the default
  // layout's name when the stored name opens with ten "0"; an untouched name shows blank.
  QString text(frame::setting::Id id) const;
  void setText(frame::setting::Id id, const QString& text);
  template <class Tag>
  QString text(frame::setting::Key<Tag> key) const {
    return text(key.id);
  }
  template <class Tag>
  void setText(frame::setting::Key<Tag> key, const QString& t) {
    setText(key.id, t);
  }
  // The three folder boxes, 30 characters as shown; blank for a folder never set, which keeps
  // its fill while left blank.
  QString folder(frame::setting::Link link) const;
  void setFolder(frame::setting::Link link, const QString& text);
  // Page 1 [03] and [04].
  qint64 formRgb() const { return formRgb_; }
  void setFormRgb(qint64 rgb) { formRgb_ = rgb; }
  QString tempPath() const { return tempPath_; }
  void setTempPath(const QString& path) { tempPath_ = path; }

  // What confirm stores as the temporary folder: trimmed, with a closing separator; empty text
  // when the box is empty (refused).
  static QString storedTempPath(const QString& box);

  // The storing rules alone: writes every item into `g` (nothing saved, nothing logged). False
  // (nothing written) when a value is refused; *refusal then holds the message.
  bool storeInto(frame::Globals& g, QString* refusal = nullptr) const;

  // Confirm: a refused value shows its message and stores nothing; otherwise the START row, the
  // items into the globals, the settings file saved whole, the END row and the closing message.
  // When the file cannot be saved the globals are put back as they were (the save said why), no
  // END row is written and false is answered, so that the editor stays open.
  bool confirm();

 private:
  std::vector<QString> values_ = std::vector<QString>(frame::setting::kSettingCount);
  std::vector<bool> untouchedName_ = std::vector<bool>(frame::setting::kSettingCount);
  QString folders_[3];
  QString heldFill_[3];  // the "0" fill of a first half shown blank
  qint64 formRgb_ = frame::kDefaultFormRgb;
  QString tempPath_;
};

}  // namespace sp::admin
