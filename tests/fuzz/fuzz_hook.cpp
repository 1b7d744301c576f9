// Hook files: a text the check passes for a screen must run on it without an error, and a text
// the check refuses stops at the same line when run.
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>

#include "forms/framework/screens/hook.h"
#include "fuzzsupport.h"
#include "platform/db/decimal.h"

namespace {

using sp::forms::declareHookProperty;

// A screen in small: the form with its menu buttons, a captioned field, a text box, a remark box,
// a plain object and the declared properties of each type a screen offers.
std::unique_ptr<QWidget> makeScreen() {
  auto form = std::make_unique<QWidget>();
  form->setObjectName(QStringLiteral("form1"));
  auto* lay = new QVBoxLayout(form.get());
  auto* menu = new QWidget(form.get());
  menu->setObjectName(QStringLiteral("cmdmenu1"));
  auto* menuLay = new QVBoxLayout(menu);
  for (const char* name : {"newbtn", "editbtn", "savebtn"}) {
    auto* b = new QPushButton(QString::fromLatin1(name), menu);
    b->setObjectName(QLatin1String(name));
    menuLay->addWidget(b);
  }
  lay->addWidget(menu);
  auto* key = new QGroupBox(QStringLiteral("客戶"), form.get());
  key->setObjectName(QStringLiteral("fgetkey1"));
  auto* keyLay = new QVBoxLayout(key);
  auto* label = new QLabel(QStringLiteral("代號"), key);
  label->setObjectName(QStringLiteral("label1"));
  auto* text = new QLineEdit(key);
  text->setObjectName(QStringLiteral("text1"));
  keyLay->addWidget(label);
  keyLay->addWidget(text);
  lay->addWidget(key);
  auto* remark = new QPlainTextEdit(form.get());
  remark->setObjectName(QStringLiteral("textget1"));
  lay->addWidget(remark);
  auto* plain = new QObject(form.get());
  plain->setObjectName(QStringLiteral("timer1"));

  declareHookProperty(form.get(), QStringLiteral("ptaste1"), QStringLiteral("少冰"));
  declareHookProperty(form.get(), QStringLiteral("pprice1"), QVariant::fromValue(sp::db::Decimal(5)));
  declareHookProperty(form.get(), QStringLiteral("pboxport"), 1);
  declareHookProperty(form.get(), QStringLiteral("pcount"), qlonglong(0));
  declareHookProperty(form.get(), QStringLiteral("pshow"), true);
  declareHookProperty(form.get(), QStringLiteral("pcolor"), QColor(Qt::white));
  declareHookProperty(form.get(), QStringLiteral("plist"), QStringList());  // a type no hook can give
  declareHookProperty(text, QStringLiteral("pformat"), QStringLiteral("X"));
  declareHookProperty(plain, QStringLiteral("pinterval"), 100);
  return form;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  sp::fuzz::ensureApp(true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const char* target = "hook";
  QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  const QStringList rootNames = {QStringLiteral("form1"), QStringLiteral("fxhead")};
  // The form of the lines alone, as the adjust window checks when the screen is not at hand.
  const auto formOnly = sp::forms::checkHookText(nullptr, text, rootNames);
  auto screen = makeScreen();
  const auto checked = sp::forms::checkHookText(screen.get(), text, rootNames);
  if (formOnly)
    FUZZ_CHECK(target, checked && checked->line <= formOnly->line, QStringLiteral("the form check passed a bad line"));
  const auto ran = sp::forms::runHookText(screen.get(), text, rootNames);
  if (!checked) {
    FUZZ_CHECK(target, !ran,
               QStringLiteral("the check passed a text that fails on line %1: %2").arg(ran->line).arg(ran->message));
  } else {
    FUZZ_CHECK(target, ran && ran->line == checked->line,
               ran ? QStringLiteral("the run failed on line %1 (%2), the check only on line %3")
                         .arg(QString::number(ran->line), ran->message, QString::number(checked->line))
                   : QStringLiteral("the check refused line %1 (%2), the run passed")
                         .arg(QString::number(checked->line), checked->message));
  }
  return 0;
}
