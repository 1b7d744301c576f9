#pragma once
// The tables and views of the cheque and bank database CK, one maker each, in building order.
#include "schema/builder.h"

namespace sp::schema {

void MakeTable_ACCOUNT(Builder& b);
void MakeTable_CHECKIN(Builder& b);
void MakeTable_CHECKOUT(Builder& b);
void MakeTable_BANKIO(Builder& b);
void MakeTable_BKIOITEM(Builder& b);
void MakeTable_PCASEQNO(Builder& b);
void MakeTable_PCASHIO(Builder& b);
void MakeTable_PCASHITEM(Builder& b);

void MakeView_ACCOUNT_SV(Builder& b);
void MakeView_ACCOUNT_V(Builder& b);
void MakeView_CHECKIN_V(Builder& b);
void MakeView_CHECKIN_SV(Builder& b);
void MakeView_CHECKOUT_V(Builder& b);
void MakeView_CHECKOUT_SV(Builder& b);
void MakeView_BANKIO_SV(Builder& b);
void MakeView_BANKIO_V(Builder& b);
void MakeView_BKIOITEM_V(Builder& b);
void MakeView_CHECKISV_V(Builder& b);
void MakeView_PCASHIO_V(Builder& b);
void MakeView_PCASHITEM_V(Builder& b);
void MakeView_PCASHIO_SV(Builder& b);

const QList<BuildStep>& ckTableSteps();
const QList<BuildStep>& ckViewSteps();

}  // namespace sp::schema
