#pragma once
// The issuer screen, the void register and their adjust windows (scr_company, scr_badrecp) and
// the invoice layouts window scr_poutput3, registered together.

namespace sp::invoice {

void registerCompanyArea();

}  // namespace sp::invoice
