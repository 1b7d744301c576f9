/*
 * Puts the given hits into the slot that lookgetgMore returns and empties it again on destruction.
 */
#include "masters/goods/lookgetgmorehits.h"
#include "masters/goods/goodspages.h"
#include "masters/goods/goodsseekwindow.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QVBoxLayout>

#include "forms/framework/screens/linegrid.h"
#include "forms/framework/search/pickers.h"
#include "frame/data/workspace.h"
#include "frame/messages/msgbox.h"
#include "masters/goods/customfields.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"

namespace sp::masters {

using seek::lookgetgMore;

using db::Database;

LookgetgMoreHits::LookgetgMoreHits(MoreHits more) { lookgetgMore() = std::move(more); }

// Clears the slot instead of restoring its earlier content, so the lifetimes of two such objects
// must not overlap.
LookgetgMoreHits::~LookgetgMoreHits() { lookgetgMore() = {}; }

}  // namespace sp::masters
