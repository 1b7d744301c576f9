/*
 * Moves the company's identity between the Globals variables and the title screen, and opens the
 * maker's web site or a mail to the maker. companyTitleFields() sets the order and widths that
 * reading and saving both follow, with variableOf() turning each field name into the variable
 * behind it. The maker's addresses come from text settings, and a missing one ends in the same
 * message as a failed launch.
 */
#include "frame/startup/about.h"

#include <QDir>

#include "frame/menus/shell.h"
#include "frame/messages/msgbox.h"
#include "frame/settings/globals.h"
#include "frame/settings/settings.h"
#include "platform/report/mail.h"
#include "platform/text/big5.h"

namespace sp::frame {

namespace {

// Every name in companyTitleFields() needs a branch here, because the callers use the pointer
// without testing it.
QString* variableOf(const QString& name) {
  Globals& g = globals();
  if (name == QLatin1String("_xtitle")) return &g.xtitle;
  if (name == QLatin1String("_xaddress")) return &g.xaddress;
  if (name == QLatin1String("_xetitle")) return &g.xetitle;
  if (name == QLatin1String("_xeaddress1")) return &g.xeaddress1;
  if (name == QLatin1String("_xeaddress2")) return &g.xeaddress2;
  if (name == QLatin1String("_xtel")) return &g.xtel;
  if (name == QLatin1String("_xfax")) return &g.xfax;
  if (name == QLatin1String("_xmail")) return &g.xmail;
  if (name == QLatin1String("_xip")) return &g.xip;
  return nullptr;
}

QString textSetting(const char* name) {
  const auto v = globals().variable(QLatin1String(name));
  // A setting that is absent or holds another type counts as an empty address.
  return v && v->type == StoredValue::Type::Text ? v->text.trimmed() : QString();
}

}  // namespace

const QList<TitleField>& companyTitleFields() {
  // Values are matched to fields by position, so reordering this list also reorders what
  // companyTitleValues() returns and saveCompanyTitle() expects.
  static const QList<TitleField> fields = {
      {QStringLiteral("_xtitle"), QStringLiteral("公司名稱"), 60},
      {QStringLiteral("_xaddress"), QStringLiteral("公司地址"), 70},
      {QStringLiteral("_xetitle"), QStringLiteral("英文名稱"), 70},
      {QStringLiteral("_xeaddress1"), QStringLiteral("英文地址"), 70},
      {QStringLiteral("_xeaddress2"), QString(), 70},
      {QStringLiteral("_xtel"), QStringLiteral("公司電話"), 30},
      {QStringLiteral("_xfax"), QStringLiteral("傳真"), 30},
      {QStringLiteral("_xmail"), QStringLiteral("電子信箱"), 70},
      {QStringLiteral("_xip"), QStringLiteral("公司網址"), 70},
  };
  return fields;
}

QStringList companyTitleValues() {
  QStringList out;
  for (const TitleField& f : companyTitleFields()) out << text::big5Left(*variableOf(f.variable), f.width);
  return out;
}

bool saveCompanyTitle(const QStringList& values) {
  const auto& fields = companyTitleFields();
  // Stops at the shorter list: variables without a value keep their contents and surplus values
  // are ignored.
  for (int i = 0; i < fields.size() && i < values.size(); ++i)
    *variableOf(fields[i].variable) = text::big5Pad(values[i], fields[i].width);
  return saveSettings();
}

QString compactTitle() {
  // remove() works on a copy, so the stored name keeps its blanks.
  QString t = globals().xtitle;
  t.remove(QLatin1Char(' '));
  return t;
}

QString makerWebAddress() { return textSetting(kMakerWebSetting); }
QString makerMailAddress() { return textSetting(kMakerMailSetting); }

bool openMakerWebSite() {
  const QString address = makerWebAddress();
  // fromUserInput() also accepts an address written without its scheme.
  if (!address.isEmpty() && openUrl(QUrl::fromUserInput(address))) return true;
  msgbox(QStringLiteral("W網路無法連接或網路未設定完成,請洽硬體管理人員"));
  return false;
}

bool mailMaker() {
  // The current folder belongs to the whole process, so it is remembered before the mail call and
  // put back whether or not the mail went out.
  const QString cwd = QDir::currentPath();
  const QString address = makerMailAddress();
  bool ok = false;
  if (!address.isEmpty()) {
    report::MailMessage m;
    m.to = address;
    ok = report::zqmail(m).ok;
  }
  QDir::setCurrent(cwd);
  if (!ok) msgbox(QStringLiteral("W電子郵件服務程式未安裝完整,請洽硬體資訊人員"));
  return ok;
}

}  // namespace sp::frame
