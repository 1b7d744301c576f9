#pragma once
// The tables and views of the company database GA, one maker each, in building order.
#include "schema/builder.h"

namespace sp::schema {

void MakeTable_COMPANY(Builder& b);
void MakeTable_CASE(Builder& b);
void MakeTable_DEPT(Builder& b);

void MakeView_COMPANY_SV(Builder& b);
void MakeView_CASE_SV(Builder& b);
void MakeView_CASE_V(Builder& b);
void MakeView_DEPT_SV(Builder& b);
void MakeView_DEPT_V(Builder& b);

const QList<BuildStep>& gaTableSteps();
const QList<BuildStep>& gaViewSteps();

}  // namespace sp::schema
