// Counter tables of ST: the last number issued per document kind, per period and per
// code group, so that the next number is found without scanning the documents.
#include "platform/db/schema.h"
#include "schema/st_defs.h"
#include "schema/st_tables.h"

namespace sp::schema {

using namespace sp::db;

namespace {

// Per-period counters: one row per day or month, holding the period digits and the
// serial without the head character.
void makePeriodTable(Builder& b, const char* name) {
  TableDef t = stTable(name);
  t.add(C("seqno", 10));
  b.table(t);
}

// Per-group serials of codes typed as "?" + prefix; the prefix is looked up by its tag.
void makeGroupTable(Builder& b, const char* name, const char* tag, int width) {
  TableDef t = stTable(name);
  t.add(C("ckno", width));
  t.add(C("seqno", width));
  t.addTag(QString::fromLatin1(tag), QStringLiteral("ckno"));
  b.table(t);
}

void makeBatchTable(Builder& b, const char* name, const char* keyField, int keyWidth) {
  TableDef t = stTable(name);
  t.add(C(QString::fromLatin1(keyField), keyWidth));
  t.add(C("seqno", 10));
  b.table(t);
}

}  // namespace

// One row; each numbering field holds the whole last number, head character included.
void MakeTable_SEQNO(Builder& b) {
  TableDef t = stTable("seqno");
  t.add(C("outseqno", 10));
  t.add(C("ocashseqno", 10));
  t.add(C("inpseqno", 10));
  t.add(C("icashseqno", 10));
  t.add(C("ordseqno", 10));
  t.add(C("poseqno", 20));
  t.add(C("quoseqno", 10));
  t.add(C("transeqno", 10));
  t.add(C("stranseqno", 10));
  t.add(C("borroseqno", 10));
  t.add(C("outbseqno", 10));
  t.add(C("inpbseqno", 10));
  t.add(C("retseqno", 10));
  t.add(C("chaseqno", 10));
  t.add(C("chkstockno", 10));
  t.add(C("bmgseqno", 10));
  t.add(C("reqseqno", 10));
  t.add(C("smopseqno", 10));
  t.add(C("ctmpseqno", 10));
  t.add(C("inseqno", 10));
  t.add(C("ppseqno", 10));
  t.add(C("tcashseqno", 10));
  t.add(C("bmcseqno", 10));
  t.add(C("instockno", 10));
  t.add(C("recpseqno", 10));
  t.add(C("lotseqno", 10));
  t.add(C("suppriceno", 10));
  t.add(C("outpbseqno", 10));
  t.add(C("boseqno", 10));
  t.add(C("outptsno", 10));
  t.add(C("sinseqno", 10));
  t.add(N("usesno", 13, 0));
  b.table(t);
}

void MakeTable_BASEQNO(Builder& b) {
  TableDef t = stTable("baseqno");
  t.add(C("ctmseqno", 10));
  t.add(C("supseqno", 10));
  t.add(C("goodseqno", 20));
  b.table(t);
}

void MakeTable_OSEQNO(Builder& b) { makePeriodTable(b, "oseqno"); }

void MakeTable_CHOSEQNO(Builder& b) { makePeriodTable(b, "choseqno"); }

void MakeTable_CHISEQNO(Builder& b) { makePeriodTable(b, "chiseqno"); }

void MakeTable_OPSEQNO(Builder& b) { makePeriodTable(b, "opseqno"); }

void MakeTable_PREOSEQNO(Builder& b) { makePeriodTable(b, "preoseqno"); }

void MakeTable_CTMKSEQ(Builder& b) { makeGroupTable(b, "ctmkseq", "ctmkseqn", 10); }

void MakeTable_GOODKSEQ(Builder& b) { makeGroupTable(b, "goodkseq", "goodkseqn", 20); }

void MakeTable_LOTDSEQNO(Builder& b) { makeBatchTable(b, "lotdseqno", "dayno", 10); }

void MakeTable_LOTSSEQNO(Builder& b) { makeBatchTable(b, "lotsseqno", "supno", 10); }

void MakeTable_LOTGSEQNO(Builder& b) { makeBatchTable(b, "lotgseqno", "goodno", 30); }

}  // namespace sp::schema
