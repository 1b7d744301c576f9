#pragma once
// The help facility: the help table helpzq (a table file of topics), the help source the
// help keys and the help buttons read, and showing a topic in the help window "操作說明".
//
// A screen's topic is the name it is opened under (ctm, goods, pdateclass ...); the front
// page and the main window share the topic "mainmenu". A site may keep its own helpzq.dbf in
// the program folder; otherwise the one shipped beside the program is used.
#include <QList>
#include <QString>
#include <optional>

#include "platform/db/decimal.h"

class QWidget;

namespace sp::frame {

inline constexpr char kHelpTableFile[] = "helpzq.dbf";
inline constexpr char kFrontPageTopic[] = "mainmenu";
// The object name of the help window, which takes no F1 of its own.
inline constexpr char kHelpWindowName[] = "helpzq";

// One row of helpzq.
struct HelpTopic {
  db::Decimal context;  // N(6,1)
  QString topic;        // C(40): the name the facility finds a topic by
  QString details;      // M: the topic's text
  QString helpno;       // C(10)
};

// helpzq as a table file: the four fields context, topic, details and helpno.
std::optional<QList<HelpTopic>> readHelpTable(const QString& path, QString* error);
bool writeHelpTable(const QString& path, const QList<HelpTopic>& topics, QString* error);

// The readable text the shipped table is made from: a line "@name title" starts the topic
// `name` whose text begins with the title; the lines up to the next "@" are its text;
// lines starting with "#" before the first topic are comments. Topics are numbered in order.
std::optional<QList<HelpTopic>> parseHelpText(const QString& text, QString* error);

// The help source (a help table file; empty: none).
QString helpSource();
void setHelpSource(const QString& path);
// The help table found now: helpzq.dbf in the program folder, then (onSearchPath) along the
// search path, then the one shipped beside the program; empty when there is none.
QString findHelpTable(bool onSearchPath);

// The topic of that name in the help source (trimmed, any case); none without a source.
std::optional<HelpTopic> findHelpTopic(const QString& topic);

// The topic of the screen that holds `w`: the nearest open screen up its parents that has a
// topic, else the nearest open screen; when none is met, a window named after a topic, else the
// front page's topic.
QString screenTopic(const QWidget* w);

// Shows the topic in the help window (`forms::HelpWindow`, handed over through
// frame/menus/framedialogs.h); a topic the source does not hold, or a missing source,
// is said in a message instead.
void showHelp(const QString& topic, QWidget* parent);
void showScreenHelp(QWidget* w);

// F1 in any window of the program shows the topic of the screen that has the focus: a key of
// each window, given to it as it first takes the focus (and to the windows open now).
void installHelpKey();

}  // namespace sp::frame
