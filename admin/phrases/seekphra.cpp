#include "admin/phrases/seekphra.h"

namespace sp::admin {

using namespace sp::forms;

SeekList seekPhraseList() {
  return {QStringLiteral("seekphra"),
          QStringLiteral("片語選擇視窗"),
          QStringLiteral("phrase_sv"),
          {{QStringLiteral("片      語       內        容"), QStringLiteral("phrasename"), 40},
           {QStringLiteral("片語代號"), QStringLiteral("phraseno"), 8},
           {QStringLiteral("標題"), QStringLiteral("phmstno"), 20}},
          false};
}

QVariant runSeekPhrase(const PickRequest& r) {
  const QString noShow = QString::fromLatin1(kNoShow);
  SeekWindow w(seekPhraseList(), r.caller);
  // The list's start key is a group title; the field's text is not one, so every group shows.
  if (!w.begin(QString(), r.row, r.col)) return noShow;
  w.exec();
  const QVariant answer = w.result();
  if (isNoShow(answer)) return noShow;
  const QString phrase = answer.toString().trimmed();
  return phrase.isEmpty() ? noShow : QVariant(phrase);
}

}  // namespace sp::admin
