/*
 * Turns one table of settings into compile-time names: an id per row, the number of rows, and a
 * typed constant per row. The option lists feed two outputs that must agree, the caption text
 * placed in the table by SP_OPTS and the enums generated from SP_CHOICE_LIST, so both take their
 * digits from the same order. The kind written in a row selects the key type of its constant
 * through KeyOf, which lets the compiler reject a reader of the wrong sort. Nothing here touches a
 * stored string; the table only says where a value lies and how its characters are to be
 * understood.
 */
#pragma once
// Every named setting of the ten flag strings, in one list. Each row:
//   X(name, kind, string, position, length, editor page, caption, detail, when empty)
// string 1..9, 0 for the tenth; positions count Big5 bytes from 1; page 0 = no item
// of the parameter editor (the maintenance console or another screen writes it).
// detail: the options of a choice or flag (SP_OPTS: "|" between them, the stored digit counts from 0),
// the range of a spinner ("0..4"), or the column, row or group of the item on its page.
// when empty: what a count reading 0, or a text reading blank, stands for.
//
// Two names for one place: `pagesetup` and `winpagesetup` (1/85) are the same
// setting under the names the form framework and the report drivers know it by.
//
// Names the readers had no name for (console settings of the sales line dialogs):
// `pricecalc` 1/326, `pricecalclist` 1/327, `qtycalc` 1/376, the price and
// quantity factor blocks 4/98-172 and 4/173-247, `lastpricearchive` 8/398,
// the sales lines' `costkeep` 2/177 and `giftkind` 2/383.

// The options of the settings read as typed choices: O(enumerator, caption) in the order of
// their stored digits, from "0". The catalogue's option captions (`detail`) and the enums of
// the readers (SP_CHOICE_LIST below) are both made from these lists.
#define SP_OPTIONS_delrenumber(O) O(Renumber, "重新編號") O(Keep, "保留項次")
// Gives Hidden = 0 and Shown = 1, after which the generated enum adds Other = 2. The row lies in
// string 1, which is blank until written, so an untouched setting comes out as Other and not as
// Hidden. Code that switches on the enum has to decide what a blank means instead of counting on
// the first option.
#define SP_OPTIONS_lookadjust(O) O(Hidden, "隱藏") O(Shown, "顯示")
// The order of the entries is the stored format: "0" is TaiwanYear, "1" MonthDayYear, "2"
// YearMonthDay and "3" DayMonthYear. Swapping two entries still compiles and still shows sensible
// captions, but gives a new meaning to digits already saved. A further option belongs at the end,
// where it takes "4" and moves only Other.
#define SP_OPTIONS_datemode(O) \
  O(TaiwanYear, "台灣年")      \
  O(MonthDayYear, "月日年")    \
  O(YearMonthDay, "年月日")    \
  O(DayMonthYear, "日月年")
// Hidden and Shown appear in several lists without clashing, because each list becomes its own
// scoped enum. StatusBar::Shown and ResultAdjust::Shown are both 1 but cannot be compared or
// assigned to each other by mistake.
#define SP_OPTIONS_statusbar(O) O(Hidden, "隱藏") O(Shown, "顯示")
// Neither value means "do nothing": "0" closes the screen and "1" closes all files. A blank falls
// outside both and reads as Other.
#define SP_OPTIONS_closeallexit(O) O(Screen, "關閉畫面") O(EveryFile, "關閉所有檔案")
#define SP_OPTIONS_loginmode(O) O(Open, "不使用") O(Passwords, "啟動密碼")
#define SP_OPTIONS_prnchoice(O) O(Asked, "選擇印表機") O(Kept, "沿用印表機")
// The two options name the way a code is looked up, so this is a choice between methods and not an
// on/off switch, although its row has the kind Flag. Comparing with CodeLookup::ByQuery says more
// than testing for "1".
#define SP_OPTIONS_lookupquery(O) O(ByIndex, "索引") O(ByQuery, "查詢")
// The caption of the second option says "original value", so "1" leaves a null as it is and "0"
// shows it as a blank. The name nullblank suggests the opposite polarity; go by the enumerators.
#define SP_OPTIONS_nullblank(O) O(Blank, "空白") O(AsNull, "原值")
#define SP_OPTIONS_keyupper(O) O(AsTyped, "原樣") O(Upper, "大寫")
// These options belong to the name pagesetup only. The row winpagesetup reads the same character
// at 1/85 but has no options and no enum, so a change to the digits here also changes what that
// other name finds, with no help from the compiler.
#define SP_OPTIONS_pagesetup(O) O(Off, "不使用") O(Asked, "版面設定")
#define SP_OPTIONS_changelogon(O) O(Off, "不使用") O(Recorded, "啟動記錄")
#define SP_OPTIONS_phraselist(O) O(SeekForm, "尋找視窗") O(List, "片語清單")
// The polarity is the reverse of lookadjust: here "0" is Shown and "1" is Hidden. Calendarhide
// follows the same reversed order. Compare with the enumerators and never carry a test for "1"
// from one of these settings to another.
#define SP_OPTIONS_adjusthide(O) O(Shown, "顯示") O(Hidden, "隱藏")
#define SP_OPTIONS_stockpeek(O) O(Off, "不使用") O(Shown, "顯示庫存")
// Reserved holds the place of digit 5 so that DealerPrice stays at "6" and SpecialPrice at "7".
// Dropping it would shift both down by one, and a stored "6" would then select the special price.
// With eight options, Other has the value 8.
#define SP_OPTIONS_pricerule(O) \
  O(StandardPrice, "標準售價")  \
  O(LastPrice, "最近售價")      \
  O(CustomerRate, "客戶折數")   \
  O(GoodsRate, "貨品折數")      \
  O(DocumentRate, "單據折數")   \
  O(Reserved, "保留")           \
  O(DealerPrice, "盤商價")      \
  O(SpecialPrice, "特價")
// The row asks whether sales handle a unit cost, and the captions answer "none" or "has". The
// setting is in string 1, so a place never written is neither None nor UnitCost but Other.
#define SP_OPTIONS_salescost(O) O(None, "無") O(UnitCost, "有")
#define SP_OPTIONS_dlrpriceon(O) O(None, "無") O(Kept, "有")
#define SP_OPTIONS_curmode(O) O(None, "無幣別") O(PerDocument, "有幣別")
// The caption of FromParty contains a "/", which is harmless because options are separated by "|".
// A caption must not contain "|" itself, since the joined text would then show one option too many
// and the digits after it would no longer match the enum.
#define SP_OPTIONS_taxdefault(O) \
  O(Triplicate, "三聯") O(Duplicate, "二聯") O(ZeroRated, "零稅") O(FromParty, "客戶/廠商稅別")
// Three states share one character, so a test for "not 0" mixes two different results. "1" leaves
// the components out, while "2" prints them with their quantities.
#define SP_OPTIONS_bomprint(O) O(AllLines, "全部列印") O(WithoutComponents, "不印組件") O(Components, "印組件數量")
#define SP_OPTIONS_pricecalclist(O) O(StandardPrice, "標準售價") O(CustomerLevel, "客戶等級價")
// Stored "0" to "3" select standard cost, moving average, purchase price and batch cost in that
// order. The row is a Choice on page 6 of the editor, so the position of a caption in the joined
// text is also the digit that stands for it: the third caption, 依採購單價, is "2".
#define SP_OPTIONS_costrule(O)       \
  O(StandardCost, "依標準成本")      \
  O(MovingAverage, "依移動加權平均") \
  O(PurchasePrice, "依採購單價")     \
  O(BatchCost, "批號成本")
#define SP_OPTIONS_gudcshow(O) O(Off, "不使用") O(Shown, "顯示自訂說明")
#define SP_OPTIONS_stockcheck(O) O(Off, "不檢查") O(Checked, "檢查庫存")
// The name is negative and so is the digit: "0" is Warn and "1" is Silent. The row is in string 1,
// so a setting never written reads as Other; code that warns only on Warn stays quiet for such a
// blank, while code that is quiet only on Silent still warns.
#define SP_OPTIONS_nosafewarn(O) O(Warn, "警告") O(Silent, "不警告")
#define SP_OPTIONS_nocostwarn(O) O(Warn, "警告") O(Silent, "不警告")
// As with nosafewarn, the active behaviour sits at "0" and "1" turns it off, although nothing in
// the name goodaddprompt shows this. Reading the setting as a plain "is it on" flag would give the
// reverse of what is stored.
#define SP_OPTIONS_goodaddprompt(O) O(Ask, "詢問新增") O(Silent, "不詢問")
#define SP_OPTIONS_invoicelink(O) O(Shown, "顯示") O(Hidden, "隱藏")
#define SP_OPTIONS_taxedit(O) O(Computed, "否") O(Typed, "是")
// Neither option adds returns to the sales. "0" takes them off the figures and "1" leaves them out
// of account. In string 2 an unwritten place is "0", so a report that was never configured follows
// Subtracted.
#define SP_OPTIONS_rptreturns(O) O(Subtracted, "扣除退貨") O(Ignored, "不含退貨")
#define SP_OPTIONS_rptaxmode(O) O(Untaxed, "未稅金額") O(Taxed, "含稅金額")
#define SP_OPTIONS_zoomstretch(O) O(Kept, "原尺寸") O(Stretched, "延展")
// The row is in string 2, where a place never written holds "0", so the untouched setting means
// Recomputed. Keeping the cost of a line needs an explicit "1".
#define SP_OPTIONS_costkeep(O) O(Recomputed, "重算") O(Kept, "保留")
#define SP_OPTIONS_recpsetscheme(O) O(Counted, "流水號") O(Typed, "自行輸入")
// The polarity is the opposite of nosafewarn and nocostwarn: here "0" is Silent and "1" is Warn.
// Its row is in string 2, which holds "0" where never written, so this warning stays off until
// somebody sets it.
#define SP_OPTIONS_scostwarn(O) O(Silent, "不警告") O(Warn, "警告")
// The digits are the mirror image of delrenumber, where "0" renumbers and "1" keeps the item
// numbers. The two generated enums, SaveRenumber and DeleteRenumber, have enumerators of the same
// names with swapped values, so converting one to the other by its number would reverse the
// choice.
#define SP_OPTIONS_renumberlines(O) O(Keep, "保留項次") O(Renumber, "重新編號")
#define SP_OPTIONS_cashprofit(O) O(Off, "不計算") O(Computed, "計算毛利")
#define SP_OPTIONS_caseon(O) O(Off, "不使用") O(Kept, "使用專案")
// Decides where a project number comes from, not whether projects are used; that is the separate
// setting caseon at 2/377. "0" leaves the number to be typed and "1" takes it from the document
// number.
#define SP_OPTIONS_casebybill(O) O(Typed, "自行輸入") O(DocumentNumber, "依單號")
#define SP_OPTIONS_batchscan(O) O(Off, "不使用") O(ByBatchNumber, "掃描批號")
// Applies to the quantity that follows a scan, while batchscan at 2/393 says whether batch numbers
// are scanned at all. The two are neighbouring characters, 393 and 394, and both hold "0" where
// never written, which gives Off and AddOne.
#define SP_OPTIONS_batchscanqty(O) O(AddOne, "數量加一") O(BatchStock, "批號庫存量")
#define SP_OPTIONS_poledisp(O) O(None, "無") O(Com, "COM")
// The six options are "0" to "5", and more than one of them involves the same device: Drawer is
// "4" and DrawerAndSlip "5", while SalesSlip alone is "3". Code asking whether a slip is printed
// has to accept both "3" and "5", and code asking for the drawer both "4" and "5".
#define SP_OPTIONS_invprintmode(O)      \
  O(None, "無")                         \
  O(DotMatrix, "一般(點陣)")            \
  O(InvoicePrinter, "特殊(發票列印機)") \
  O(SalesSlip, "銷貨單")                \
  O(Drawer, "錢櫃")                     \
  O(DrawerAndSlip, "錢櫃+銷貨單")
// The list resembles pricerule but has its own numbering: DealerPrice is "1" here and "6" there,
// and StandardPrice is "0" in both. A digit read from one setting must never be looked up in the
// other; the separate enums PosPriceRule and PriceRule prevent it as long as nobody casts.
#define SP_OPTIONS_pospricerule(O) \
  O(StandardPrice, "標準售價")     \
  O(DealerPrice, "盤商價")         \
  O(GoodsDiscount, "貨品折數")     \
  O(CustomerDiscount, "客戶折數")  \
  O(CustomerPriceList, "客戶價格檔")
// The first two captions are those of two other settings: 總價小數 is amtdec at 1/252 and 自訂小數 is
// altdec at 3/289. So this digit says which number of decimals counts and does not hold the number
// itself.
#define SP_OPTIONS_amtdecmode(O) O(Standard, "總價小數") O(Custom, "自訂小數") O(PerCurrency, "幣別小數")
#define SP_OPTIONS_prepayon(O) O(Off, "不使用") O(Kept, "預收款")
#define SP_OPTIONS_idnocheck(O) O(Off, "不檢查") O(Checked, "檢查統一編號")
// The digits rise in order of what the user may do: "0" hides the column, "1" shows it read-only
// and "2" allows input. A test for "1" alone misses the editable column, so visibility has to be
// asked as "ReadOnly or Editable", with Other handled apart.
#define SP_OPTIONS_custgoodcol(O) O(Hidden, "隱藏") O(ReadOnly, "唯讀") O(Editable, "可輸入")
#define SP_OPTIONS_goodphoto(O) O(Hidden, "隱藏") O(Shown, "顯示")
// There are three ways of collecting money in one character, and its row is a Flag because no page
// of the parameter editor offers it. Its value should be read as CollectMode: treating it as on or
// off would lump ReceiptForm and EightKinds together.
#define SP_OPTIONS_collectmode(O) O(CashOnly, "現金收款") O(ReceiptForm, "收款單") O(EightKinds, "八種收款")
#define SP_OPTIONS_calendarhide(O) O(Shown, "顯示") O(Hidden, "隱藏")
#define SP_OPTIONS_cashbackall(O) O(ByTick, "自行勾選") O(All, "全部沖帳")
#define SP_OPTIONS_retailon(O) O(None, "否") O(Default, "是")
#define SP_OPTIONS_photodefault(O) O(Typed, "自行輸入") O(FromFolder, "預設目錄")
#define SP_OPTIONS_combarcode(O) O(Off, "不使用") O(On, "組合條碼")
// The captions are plain "no" and "yes" because they answer the question in the row's own caption,
// which asks whether the daily staff sales report considers the time. The enumerators ByDay and
// ByTime carry that meaning into the code, where the question is not in sight.
#define SP_OPTIONS_empsaletime(O) O(ByDay, "否") O(ByTime, "是")
// Two of the values print: "1" prints, and "2" prints and also involves the cash drawer. A check
// for Print alone would leave out the receipts of installations set to "2".
#define SP_OPTIONS_rcpprint(O) O(None, "否") O(Print, "是") O(PrintAndDrawer, "是(錢櫃)")
#define SP_OPTIONS_btnpicture(O) O(Hidden, "否") O(Shown, "是")
#define SP_OPTIONS_btnprice(O) O(Hidden, "否") O(Shown, "是")
#define SP_OPTIONS_comboauto(O) O(Picked, "否") O(Automatic, "是")
#define SP_OPTIONS_showclsdesk(O) O(Hidden, "不列出") O(Listed, "列出")
// There is no option for "no port": "0" already means the COM port, so a stored "0" cannot be told
// from a deliberate choice of it. Whether an invoice device is used at all is a matter for
// invprintmode, which has None.
#define SP_OPTIONS_invport(O) O(Com, "COM PORT") O(Lpt, "LPT") O(Preview, "預覽")
#define SP_OPTIONS_inv2title(O) O(Omitted, "否") O(Printed, "是")
#define SP_OPTIONS_speakicon(O) O(Hidden, "否") O(Shown, "是")
// Its captions say "no" and "yes", and its row places it on page 2 beside the other till settings.
// Closed and OnAdd name the state of the panel when an item is ordered, which is what the caption
// of the row asks.
#define SP_OPTIONS_qtypanel(O) O(Closed, "否") O(OnAdd, "是")
#define SP_OPTIONS_posstyle(O) O(Restaurant, "餐廳") O(DrinkShop, "飲料店")
#define SP_OPTIONS_pointmode(O) O(Typed, "自行輸入") O(Computed, "自動計算")
// Several switches name their second option after what happens instead of "On": Kept here,
// Recorded for changelogon, Checked for stockcheck. The value is 1 in each of these, but the
// enumerator has to be looked up in its own list.
#define SP_OPTIONS_batchstockon(O) O(Off, "不使用") O(Kept, "批號庫存")
#define SP_OPTIONS_comboon(O) O(Off, "不使用") O(FromGoods, "組合標記")
#define SP_OPTIONS_importwizard(O) O(Off, "不使用") O(On, "匯入精靈")
#define SP_OPTIONS_dtgshow(O) O(Hidden, "隱藏") O(Shown, "顯示")
#define SP_OPTIONS_lastpricearchive(O) O(Off, "不使用") O(Searched, "含歷史檔")
// "0" counts serially, "1" lets the user type the number, "2" builds it by day and "3" by month.
// The first character of the number is a setting of its own, billnohead at 1/284, shown under the
// same caption on page 7.
#define SP_OPTIONS_billnoscheme(O) O(Serial, "流水號") O(Typed, "自定") O(Daily, "年月日") O(Monthly, "年月")
// The entries equal those of billnoscheme but are listed separately, so they produce a distinct
// enum, ReceiptNumbering, and the two kinds of document can change apart. An option added to one
// list does not appear in the other.
#define SP_OPTIONS_cashnoscheme(O) O(Serial, "流水號") O(Typed, "自定") O(Daily, "年月日") O(Monthly, "年月")
// With three options, Other has the value 3, the digit that means Monthly for bills and Serial6
// for customers. For Group, the number of running digits is kept in goodnodigits at 2/239, and the
// leading character in goodnohead at 2/123.
#define SP_OPTIONS_goodnoscheme(O) O(Serial, "流水號") O(Typed, "自行輸入") O(Group, "群組輸入")
// Serial6 was given "3", after Group, so that the first three digits agree with goodnoscheme. The
// supplier row supnoscheme spells out its three captions as plain text; it is not in the typed
// choices, has no enum, and is not affected by a change made here.
#define SP_OPTIONS_ctmnoscheme(O) O(Serial, "流水號") O(Typed, "自行輸入") O(Group, "群組輸入") O(Serial6, "流水6碼")
// Three ways of entering a quantity, of which "1" is the formula. The text and factors of that
// formula are in string 4: qtyformula at 173, then five pairs of a four-byte name and a one-digit
// count of decimals.
#define SP_OPTIONS_qtycalc(O) O(ThreeUnit, "三單位") O(Formula, "公式") O(Rows, "多列")
#define SP_OPTIONS_pricecalc(O) O(Discount, "折數") O(BarsQuantity, "公式(數量)")
// The digits do not rise with severity: "1" refuses the delivery and "2" only warns. Comparing
// with "greater than" would treat the warning as the stricter case, so test for the enumerators by
// name.
#define SP_OPTIONS_creditcheck(O) O(Off, "不檢查") O(Refused, "不可出貨") O(Warned, "警告")
// Puts a separator before each caption, and the literals then join because adjacent string
// literals are merged by the compiler. For costkeep the result is "|重算|保留", and SP_OPTS takes the
// address of its character 1, giving "重算|保留" without a copy. This macro must stay defined after
// the option lists, as SP_OPTS is expanded only where the table is used.
#define SP_OPTION_TEXT(enumerator, caption) "|" caption
// The captions joined by "|" (the first separator skipped).
#define SP_OPTS(name) (&SP_OPTIONS_##name(SP_OPTION_TEXT)[1])

#define SP_SETTING_LIST(X)                                                                             \
  /* String 1: blank where never written */                                                            \
  X(sqldialect, Flag, 1, 21, 1, 0, "", "", "")                                                         \
  X(vercheckskip, Flag, 1, 24, 1, 0, "", "", "")                                                       \
  X(delrenumber, Flag, 1, 26, 1, 0, "", SP_OPTS(delrenumber), "")                                      \
  X(lookadjust, Flag, 1, 28, 1, 0, "", SP_OPTS(lookadjust), "")                                        \
  X(browsehide, Flag, 1, 29, 1, 0, "", "", "")                                                         \
  X(datemode, Choice, 1, 31, 1, 1, "[01]日期型態", SP_OPTS(datemode), "")                              \
  X(statusbar, Flag, 1, 38, 1, 0, "", SP_OPTS(statusbar), "")                                          \
  X(closeallexit, Flag, 1, 39, 1, 0, "", SP_OPTS(closeallexit), "")                                    \
  X(loginmode, Choice, 1, 40, 1, 1, "[02]密碼檢查", SP_OPTS(loginmode), "")                            \
  X(rptfiletype, Flag, 1, 58, 1, 0, "", "", "")                                                        \
  X(prnchoice, Flag, 1, 60, 1, 0, "", SP_OPTS(prnchoice), "")                                          \
  X(lookupquery, Flag, 1, 61, 1, 0, "", SP_OPTS(lookupquery), "")                                      \
  X(nullblank, Flag, 1, 62, 1, 0, "", SP_OPTS(nullblank), "")                                          \
  X(failrestore, Flag, 1, 64, 1, 0, "", "", "")                                                        \
  X(softdelete, Flag, 1, 76, 1, 0, "", "", "")                                                         \
  X(pagepick, Flag, 1, 78, 1, 0, "", "", "")                                                           \
  X(keyupper, Flag, 1, 80, 1, 0, "", SP_OPTS(keyupper), "")                                            \
  X(sqlretries, Count, 1, 81, 3, 0, "", "", "20")                                                      \
  X(winpagesetup, Flag, 1, 85, 1, 0, "", "", "")                                                       \
  X(pagesetup, Flag, 1, 85, 1, 0, "", SP_OPTS(pagesetup), "")                                          \
  X(rptpapersync, Flag, 1, 92, 1, 0, "", "", "")                                                       \
  X(sqlreadretries, Count, 1, 101, 3, 0, "", "", "")                                                   \
  X(changelogon, Choice, 1, 104, 1, 1, "[05]異動記錄(採/進/銷)", SP_OPTS(changelogon), "")             \
  X(vercheckearly, Flag, 1, 105, 1, 0, "", "", "")                                                     \
  X(phraselist, Flag, 1, 106, 1, 0, "", SP_OPTS(phraselist), "")                                       \
  X(markdiffshow, Flag, 1, 107, 1, 0, "", "", "")                                                      \
  X(exporthide, Flag, 1, 108, 1, 0, "", "", "")                                                        \
  X(adjusthide, Flag, 1, 111, 1, 0, "", SP_OPTS(adjusthide), "")                                       \
  X(pagecountmode, Flag, 1, 112, 1, 0, "", "", "")                                                     \
  X(billnoscheme, Choice, 1, 241, 1, 7, "[01]銷貨單號", SP_OPTS(billnoscheme), "")                     \
  X(budgetdec, Digit, 1, 242, 1, 0, "", "", "")                                                        \
  X(cashnoscheme, Flag, 1, 243, 1, 0, "", SP_OPTS(cashnoscheme), "")                                   \
  X(qtydec, Digit, 1, 250, 1, 1, "[06]數量小數", "0..4", "")                                           \
  X(pricedec, Digit, 1, 251, 1, 1, "[07]單價小數", "0..4", "")                                         \
  X(amtdec, Digit, 1, 252, 1, 1, "[08]總價小數", "0..4", "")                                           \
  X(stockpeek, Flag, 1, 258, 1, 0, "", SP_OPTS(stockpeek), "")                                         \
  X(bomlevels, Count, 1, 266, 2, 0, "", "", "1")                                                       \
  X(outprtsig, Flag, 1, 268, 1, 0, "", "", "")                                                         \
  X(outprtlines, Flag, 1, 269, 1, 0, "", "", "")                                                       \
  X(pricerule, Flag, 1, 271, 1, 0, "", SP_OPTS(pricerule), "")                                         \
  X(salescost, Choice, 1, 272, 1, 6, "[05]銷貨處理單位成本", SP_OPTS(salescost), "")                   \
  X(dlrpriceon, Choice, 1, 274, 1, 4, "[01]商品檔有無盤商價", SP_OPTS(dlrpriceon), "")                 \
  X(curmode, Choice, 1, 278, 1, 6, "[03]單據有無幣別", SP_OPTS(curmode), "")                           \
  X(taxdefault, Choice, 1, 279, 1, 6, "[01]稅別預設值", SP_OPTS(taxdefault), "")                       \
  X(outprintmode, Flag, 1, 282, 1, 0, "", "", "")                                                      \
  X(billnohead, Text, 1, 284, 1, 7, "[01]銷貨單號", "起始字元", "")                                    \
  X(cashnohead, Text, 1, 285, 1, 0, "", "", "")                                                        \
  X(dlrname1, Text, 1, 296, 2, 4, "[02]盤商價名稱", "", "")                                            \
  X(dlrname2, Text, 1, 298, 2, 4, "(2)", "", "")                                                       \
  X(dlrname3, Text, 1, 300, 2, 4, "(3)", "", "")                                                       \
  X(dlrname4, Text, 1, 302, 2, 4, "(4)", "", "")                                                       \
  X(dlrname5, Text, 1, 304, 2, 4, "(5)", "", "")                                                       \
  X(bomprint, Flag, 1, 319, 1, 0, "", SP_OPTS(bomprint), "")                                           \
  X(stmtstd, Flag, 1, 259, 1, 0, "", "", "")                                                           \
  X(stmtsubtot, Flag, 1, 260, 1, 0, "", "", "")                                                        \
  X(stmtpaid, Flag, 1, 273, 1, 0, "", "", "")                                                          \
  X(pricecalc, Flag, 1, 326, 1, 0, "", SP_OPTS(pricecalc), "")                                         \
  X(pricecalclist, Flag, 1, 327, 1, 0, "", SP_OPTS(pricecalclist), "")                                 \
  X(costrule, Choice, 1, 328, 1, 6, "[04]單位成本規則", SP_OPTS(costrule), "")                         \
  X(gudcshow, Flag, 1, 332, 1, 0, "", SP_OPTS(gudcshow), "")                                           \
  X(homecur, Text, 1, 335, 3, 6, "母幣別", "", "NTD")                                                  \
  X(invofolder, Path, 1, 341, 30, 0, "", "", "")                                                       \
  X(stockcheck, Flag, 1, 371, 1, 0, "", SP_OPTS(stockcheck), "")                                       \
  X(nosafewarn, Flag, 1, 372, 1, 0, "", SP_OPTS(nosafewarn), "")                                       \
  X(nocostwarn, Flag, 1, 373, 1, 0, "", SP_OPTS(nocostwarn), "")                                       \
  X(qtycalc, Flag, 1, 376, 1, 0, "", SP_OPTS(qtycalc), "")                                             \
  X(goodaddprompt, Flag, 1, 379, 1, 0, "", SP_OPTS(goodaddprompt), "")                                 \
  X(invoicelink, Flag, 1, 382, 1, 0, "", SP_OPTS(invoicelink), "")                                     \
  /* String 2: "0" where never written */                                                              \
  X(outisodoc, Text, 2, 41, 20, 0, "", "", "")                                                         \
  X(outisover, Text, 2, 61, 20, 0, "", "", "")                                                         \
  X(taxedit, Choice, 2, 121, 1, 6, "[02]稅金是否可輸入", SP_OPTS(taxedit), "")                         \
  X(goodnoscheme, Choice, 2, 122, 1, 7, "[04]貨品代號", SP_OPTS(goodnoscheme), "")                     \
  X(goodnohead, Text, 2, 123, 1, 7, "[04]貨品代號", "起始字元", "")                                    \
  X(bomdec, Digit, 2, 129, 1, 1, "[09]組立數量小數", "0..6", "")                                       \
  X(rptreturns, Flag, 2, 131, 1, 0, "", SP_OPTS(rptreturns), "")                                       \
  X(taxlink, Choice, 2, 132, 1, 3, "[03]發票系統連結", "無|有", "")                                    \
  X(taxpath, Path, 2, 133, 15, 3, "[04]發票系統資料目錄", "", "")                                      \
  X(rptaxmode, Flag, 2, 150, 1, 0, "", SP_OPTS(rptaxmode), "")                                         \
  X(zoomstretch, Flag, 2, 153, 1, 0, "", SP_OPTS(zoomstretch), "")                                     \
  X(stmtform2, Flag, 2, 154, 1, 0, "", "", "")                                                         \
  X(labelcopies, Flag, 2, 169, 1, 0, "", "", "")                                                       \
  X(bomremsep, Flag, 2, 170, 1, 0, "", "", "")                                                         \
  X(maxlines, Count, 2, 171, 2, 0, "", "", "")                                                         \
  X(costkeep, Flag, 2, 177, 1, 0, "", SP_OPTS(costkeep), "")                                           \
  X(gudcap1, Text, 2, 180, 8, 5, "自定(C1)", "貨   品   自   定", "")                                  \
  X(gudcap2, Text, 2, 188, 8, 5, "自定(C2)", "貨   品   自   定", "")                                  \
  X(gudcap3, Text, 2, 196, 8, 5, "自定(C3)", "貨   品   自   定", "")                                  \
  X(gudcap4, Text, 2, 204, 8, 5, "自定(C4)", "貨   品   自   定", "")                                  \
  X(gudcap5, Text, 2, 212, 8, 5, "自定(C5)", "貨   品   自   定", "")                                  \
  X(gudshow1, Tick, 2, 220, 1, 5, "自定(C1)", "貨   品   自   定", "")                                 \
  X(gudshow2, Tick, 2, 221, 1, 5, "自定(C2)", "貨   品   自   定", "")                                 \
  X(gudshow3, Tick, 2, 222, 1, 5, "自定(C3)", "貨   品   自   定", "")                                 \
  X(gudshow4, Tick, 2, 223, 1, 5, "自定(C4)", "貨   品   自   定", "")                                 \
  X(gudshow5, Tick, 2, 224, 1, 5, "自定(C5)", "貨   品   自   定", "")                                 \
  X(recpsetscheme, Choice, 2, 225, 1, 7, "[05]發票設定序號", SP_OPTS(recpsetscheme), "")               \
  X(recpsethead, Text, 2, 226, 1, 7, "[05]發票設定序號", "起始字元", "")                               \
  X(scostwarn, Flag, 2, 231, 1, 0, "", SP_OPTS(scostwarn), "")                                         \
  X(creditcheck, Flag, 2, 232, 1, 0, "", SP_OPTS(creditcheck), "")                                     \
  X(ctmnoscheme, Choice, 2, 233, 1, 7, "[02]客戶代號", SP_OPTS(ctmnoscheme), "")                       \
  X(ctmnohead, Text, 2, 234, 1, 7, "[02]客戶代號", "起始字元", "")                                     \
  X(ctmnodigits, Digit, 2, 235, 1, 7, "群組輸入流水碼碼數", "1..9", "")                                \
  X(supnoscheme, Choice, 2, 236, 1, 7, "[03]廠商代號", "流水號|自行輸入|群組輸入", "")                 \
  X(supnohead, Text, 2, 237, 1, 7, "[03]廠商代號", "起始字元", "")                                     \
  X(supnodigits, Digit, 2, 238, 1, 7, "群組輸入流水碼碼數", "1..9", "")                                \
  X(goodnodigits, Digit, 2, 239, 1, 7, "群組輸入流水碼碼數", "1..9", "")                               \
  X(acclink, Choice, 2, 240, 1, 3, "[05]會計系統連結", "無|有", "")                                    \
  X(accpath, Path, 2, 241, 15, 3, "[06]會計系統資料目錄", "", "")                                      \
  X(cudcap1, Text, 2, 256, 8, 5, "自定(C1)", "客   戶   自   定", "")                                  \
  X(cudcap2, Text, 2, 264, 8, 5, "自定(C2)", "客   戶   自   定", "")                                  \
  X(cudcap3, Text, 2, 272, 8, 5, "自定(C3)", "客   戶   自   定", "")                                  \
  X(cudcap4, Text, 2, 280, 8, 5, "自定(C4)", "客   戶   自   定", "")                                  \
  X(cudcap5, Text, 2, 288, 8, 5, "自定(C5)", "客   戶   自   定", "")                                  \
  X(cudshow1, Tick, 2, 296, 1, 5, "自定(C1)", "客   戶   自   定", "")                                 \
  X(cudshow2, Tick, 2, 297, 1, 5, "自定(C2)", "客   戶   自   定", "")                                 \
  X(cudshow3, Tick, 2, 298, 1, 5, "自定(C3)", "客   戶   自   定", "")                                 \
  X(cudshow4, Tick, 2, 299, 1, 5, "自定(C4)", "客   戶   自   定", "")                                 \
  X(cudshow5, Tick, 2, 300, 1, 5, "自定(C5)", "客   戶   自   定", "")                                 \
  X(sudcap1, Text, 2, 301, 8, 5, "自定(C1)", "廠   商   自   定", "")                                  \
  X(sudcap2, Text, 2, 309, 8, 5, "自定(C2)", "廠   商   自   定", "")                                  \
  X(sudcap3, Text, 2, 317, 8, 5, "自定(C3)", "廠   商   自   定", "")                                  \
  X(sudcap4, Text, 2, 325, 8, 5, "自定(C4)", "廠   商   自   定", "")                                  \
  X(sudcap5, Text, 2, 333, 8, 5, "自定(C5)", "廠   商   自   定", "")                                  \
  X(sudshow1, Tick, 2, 341, 1, 5, "自定(C1)", "廠   商   自   定", "")                                 \
  X(sudshow2, Tick, 2, 342, 1, 5, "自定(C2)", "廠   商   自   定", "")                                 \
  X(sudshow3, Tick, 2, 343, 1, 5, "自定(C3)", "廠   商   自   定", "")                                 \
  X(sudshow4, Tick, 2, 344, 1, 5, "自定(C4)", "廠   商   自   定", "")                                 \
  X(sudshow5, Tick, 2, 345, 1, 5, "自定(C5)", "廠   商   自   定", "")                                 \
  X(goodmatch, Flag, 2, 346, 1, 0, "", "", "")                                                         \
  X(goodonlineadd, Flag, 2, 347, 1, 0, "", "", "")                                                     \
  X(renumberlines, Flag, 2, 348, 1, 0, "", SP_OPTS(renumberlines), "")                                 \
  X(goodcolwidth, Count, 2, 369, 2, 0, "", "", "")                                                     \
  X(namecolwidth, Count, 2, 371, 2, 0, "", "", "")                                                     \
  X(cashprofit, Flag, 2, 375, 1, 0, "", SP_OPTS(cashprofit), "")                                       \
  X(caseon, Flag, 2, 377, 1, 0, "", SP_OPTS(caseon), "")                                               \
  X(casebybill, Flag, 2, 380, 1, 0, "", SP_OPTS(casebybill), "")                                       \
  X(giftkind, Text, 2, 383, 4, 0, "", "", "")                                                          \
  X(batchscan, Flag, 2, 393, 1, 0, "", SP_OPTS(batchscan), "")                                         \
  X(batchscanqty, Flag, 2, 394, 1, 0, "", SP_OPTS(batchscanqty), "")                                   \
  /* String 3 */                                                                                       \
  X(gudcap6, Text, 3, 1, 8, 5, "自定(C6)", "貨   品   自   定", "")                                    \
  X(gudcap7, Text, 3, 9, 8, 5, "自定(C7)", "貨   品   自   定", "")                                    \
  X(gudcap8, Text, 3, 17, 8, 5, "自定(C8)", "貨   品   自   定", "")                                   \
  X(gudcap9, Text, 3, 25, 8, 5, "自定(C9)", "貨   品   自   定", "")                                   \
  X(gudcap10, Text, 3, 33, 8, 5, "自定(C10)", "貨   品   自   定", "")                                 \
  X(gudcap11, Text, 3, 41, 8, 5, "自定(C11)", "貨   品   自   定", "")                                 \
  X(gudcap12, Text, 3, 49, 8, 5, "自定(C12)", "貨   品   自   定", "")                                 \
  X(gudcap13, Text, 3, 57, 8, 5, "自定(C13)", "貨   品   自   定", "")                                 \
  X(gudcap14, Text, 3, 65, 8, 5, "自定(C14)", "貨   品   自   定", "")                                 \
  X(gudcap15, Text, 3, 73, 8, 5, "自定(C15)", "貨   品   自   定", "")                                 \
  X(gudshow6, Tick, 3, 81, 1, 5, "自定(C6)", "貨   品   自   定", "")                                  \
  X(gudshow7, Tick, 3, 82, 1, 5, "自定(C7)", "貨   品   自   定", "")                                  \
  X(gudshow8, Tick, 3, 83, 1, 5, "自定(C8)", "貨   品   自   定", "")                                  \
  X(gudshow9, Tick, 3, 84, 1, 5, "自定(C9)", "貨   品   自   定", "")                                  \
  X(gudshow10, Tick, 3, 85, 1, 5, "自定(C10)", "貨   品   自   定", "")                                \
  X(gudshow11, Tick, 3, 86, 1, 5, "自定(C11)", "貨   品   自   定", "")                                \
  X(gudshow12, Tick, 3, 87, 1, 5, "自定(C12)", "貨   品   自   定", "")                                \
  X(gudshow13, Tick, 3, 88, 1, 5, "自定(C13)", "貨   品   自   定", "")                                \
  X(gudshow14, Tick, 3, 89, 1, 5, "自定(C14)", "貨   品   自   定", "")                                \
  X(gudshow15, Tick, 3, 90, 1, 5, "自定(C15)", "貨   品   自   定", "")                                \
  X(poledisp, Choice, 3, 91, 1, 2, "[01]來客顯示裝置", SP_OPTS(poledisp), "")                          \
  X(recpsetno, Text, 3, 92, 10, 2, "[04]發票購買設定序號", "", "")                                     \
  X(tillno, Text, 3, 102, 10, 2, "[02]機台號碼", "", "")                                               \
  X(discgoodno, Text, 3, 112, 20, 2, "[03]折扣代碼", "", "")                                           \
  X(invprintmode, Choice, 3, 132, 1, 2, "[07]發票列印機", SP_OPTS(invprintmode), "")                   \
  X(pospricerule, Choice, 3, 133, 1, 2, "[05]前台銷貨價格預設", SP_OPTS(pospricerule), "")             \
  X(ctmdiscdef, Choice, 3, 142, 1, 2, "[06]折扣項是否預設客戶折數", "否|是", "")                       \
  X(gudcap17, Text, 3, 151, 8, 5, "自定(C17)", "貨   品   自   定", "")                                \
  X(gudcap18, Text, 3, 159, 8, 5, "自定(C18)", "貨   品   自   定", "")                                \
  X(gudcap19, Text, 3, 167, 8, 5, "自定(C19)", "貨   品   自   定", "")                                \
  X(gudcap20, Text, 3, 175, 8, 5, "自定(C20)", "貨   品   自   定", "")                                \
  X(gudcap21, Text, 3, 183, 8, 5, "自定(C21)", "貨   品   自   定", "")                                \
  X(gudcap22, Text, 3, 191, 8, 5, "自定(C22)", "貨   品   自   定", "")                                \
  X(gudcap23, Text, 3, 199, 8, 5, "自定(C23)", "貨   品   自   定", "")                                \
  X(gudcap24, Text, 3, 207, 8, 5, "自定(C24)", "貨   品   自   定", "")                                \
  X(gudcap25, Text, 3, 215, 8, 5, "自定(C25)", "貨   品   自   定", "")                                \
  X(gudcap26, Text, 3, 223, 8, 5, "自定(C26)", "貨   品   自   定", "")                                \
  X(gudcap27, Text, 3, 231, 8, 5, "自定(C27)", "貨   品   自   定", "")                                \
  X(gudcap28, Text, 3, 239, 8, 5, "自定(C28)", "貨   品   自   定", "")                                \
  X(gudcap29, Text, 3, 247, 8, 5, "自定(C29)", "貨   品   自   定", "")                                \
  X(gudcap30, Text, 3, 255, 8, 5, "自定(C30)", "貨   品   自   定", "")                                \
  X(gudshow16, Tick, 3, 263, 1, 5, "自定(C16)", "貨   品   自   定", "")                               \
  X(gudshow17, Tick, 3, 264, 1, 5, "自定(C17)", "貨   品   自   定", "")                               \
  X(gudshow18, Tick, 3, 265, 1, 5, "自定(C18)", "貨   品   自   定", "")                               \
  X(gudshow19, Tick, 3, 266, 1, 5, "自定(C19)", "貨   品   自   定", "")                               \
  X(gudshow20, Tick, 3, 267, 1, 5, "自定(C20)", "貨   品   自   定", "")                               \
  X(gudshow21, Tick, 3, 268, 1, 5, "自定(C21)", "貨   品   自   定", "")                               \
  X(gudshow22, Tick, 3, 269, 1, 5, "自定(C22)", "貨   品   自   定", "")                               \
  X(gudshow23, Tick, 3, 270, 1, 5, "自定(C23)", "貨   品   自   定", "")                               \
  X(gudshow24, Tick, 3, 271, 1, 5, "自定(C24)", "貨   品   自   定", "")                               \
  X(gudshow25, Tick, 3, 272, 1, 5, "自定(C25)", "貨   品   自   定", "")                               \
  X(gudshow26, Tick, 3, 273, 1, 5, "自定(C26)", "貨   品   自   定", "")                               \
  X(gudshow27, Tick, 3, 274, 1, 5, "自定(C27)", "貨   品   自   定", "")                               \
  X(gudshow28, Tick, 3, 275, 1, 5, "自定(C28)", "貨   品   自   定", "")                               \
  X(gudshow29, Tick, 3, 276, 1, 5, "自定(C29)", "貨   品   自   定", "")                               \
  X(gudshow30, Tick, 3, 277, 1, 5, "自定(C30)", "貨   品   自   定", "")                               \
  X(closingdate, Date, 3, 278, 10, 0, "", "", "")                                                      \
  X(amtdecmode, Flag, 3, 288, 1, 0, "", SP_OPTS(amtdecmode), "")                                       \
  X(altdec, Digit, 3, 289, 1, 1, "[10]自訂小數", "0..4", "")                                           \
  X(importfolder, Path, 3, 290, 50, 0, "", "", "")                                                     \
  X(prepayon, Flag, 3, 342, 1, 0, "", SP_OPTS(prepayon), "")                                           \
  X(gudcap16, Text, 3, 343, 8, 5, "自定(C16)", "貨   品   自   定", "")                                \
  /* String 4 */                                                                                       \
  X(accpath2, Path, 4, 1, 15, 3, "[06]會計系統資料目錄", "", "")                                       \
  X(taxpath2, Path, 4, 16, 15, 3, "[04]發票系統資料目錄", "", "")                                      \
  X(addlines, Count, 4, 66, 2, 0, "", "", "20")                                                        \
  X(sqlpricerule, Flag, 4, 79, 1, 0, "", "", "")                                                       \
  X(sqldisp, Flag, 4, 80, 1, 0, "", "", "")                                                            \
  X(sqlqtypanel, Flag, 4, 81, 1, 0, "", "", "")                                                        \
  X(priceformula, Text, 4, 98, 50, 0, "", "", "")                                                      \
  X(pricefactname1, Text, 4, 148, 4, 0, "", "", "")                                                    \
  X(pricefactdec1, Count, 4, 152, 1, 0, "", "", "")                                                    \
  X(pricefactname2, Text, 4, 153, 4, 0, "", "", "")                                                    \
  X(pricefactdec2, Count, 4, 157, 1, 0, "", "", "")                                                    \
  X(pricefactname3, Text, 4, 158, 4, 0, "", "", "")                                                    \
  X(pricefactdec3, Count, 4, 162, 1, 0, "", "", "")                                                    \
  X(pricefactname4, Text, 4, 163, 4, 0, "", "", "")                                                    \
  X(pricefactdec4, Count, 4, 167, 1, 0, "", "", "")                                                    \
  X(pricefactname5, Text, 4, 168, 4, 0, "", "", "")                                                    \
  X(pricefactdec5, Count, 4, 172, 1, 0, "", "", "")                                                    \
  X(qtyformula, Text, 4, 173, 50, 0, "", "", "")                                                       \
  X(qtyfactname1, Text, 4, 223, 4, 0, "", "", "")                                                      \
  X(qtyfactdec1, Count, 4, 227, 1, 0, "", "", "")                                                      \
  X(qtyfactname2, Text, 4, 228, 4, 0, "", "", "")                                                      \
  X(qtyfactdec2, Count, 4, 232, 1, 0, "", "", "")                                                      \
  X(qtyfactname3, Text, 4, 233, 4, 0, "", "", "")                                                      \
  X(qtyfactdec3, Count, 4, 237, 1, 0, "", "", "")                                                      \
  X(qtyfactname4, Text, 4, 238, 4, 0, "", "", "")                                                      \
  X(qtyfactdec4, Count, 4, 242, 1, 0, "", "", "")                                                      \
  X(qtyfactname5, Text, 4, 243, 4, 0, "", "", "")                                                      \
  X(qtyfactdec5, Count, 4, 247, 1, 0, "", "", "")                                                      \
  X(rcptaxid, Text, 4, 263, 8, 2, "[08] 收據統編", "", "")                                             \
  /* String 5 */                                                                                       \
  X(idnocheck, Flag, 5, 135, 1, 0, "", SP_OPTS(idnocheck), "")                                         \
  X(custgoodcol, Flag, 5, 136, 1, 0, "", SP_OPTS(custgoodcol), "")                                     \
  X(goodphoto, Flag, 5, 140, 1, 0, "", SP_OPTS(goodphoto), "")                                         \
  X(collectmode, Flag, 5, 141, 1, 0, "", SP_OPTS(collectmode), "")                                     \
  X(calendarhide, Flag, 5, 142, 1, 0, "", SP_OPTS(calendarhide), "")                                   \
  X(cashbackall, Flag, 5, 143, 1, 0, "", SP_OPTS(cashbackall), "")                                     \
  X(retailon, Choice, 5, 144, 1, 2, "[09]銷貨零售預設客戶代號", SP_OPTS(retailon), "")                 \
  X(retailctm, Text, 5, 145, 10, 2, "零售客戶代號", "", "")                                            \
  X(photodefault, Flag, 5, 155, 1, 0, "", SP_OPTS(photodefault), "")                                   \
  X(photofolder, Path, 5, 156, 50, 0, "", "", "")                                                      \
  X(combarcode, Flag, 5, 206, 1, 0, "", SP_OPTS(combarcode), "")                                       \
  X(cbgoodpos, Count, 5, 207, 2, 0, "", "", "")                                                        \
  X(cbgoodlen, Count, 5, 209, 2, 0, "", "", "")                                                        \
  X(cbpricepos, Count, 5, 211, 2, 0, "", "", "")                                                       \
  X(cbpricelen, Count, 5, 213, 2, 0, "", "", "")                                                       \
  X(cbrempos, Count, 5, 215, 2, 0, "", "", "")                                                         \
  X(cbremlen, Count, 5, 217, 2, 0, "", "", "")                                                         \
  /* String 7 */                                                                                       \
  X(stlink, Choice, 7, 1, 1, 3, "[01]進銷存後抬連結", "無|有", "")                                     \
  X(stpath, Path, 7, 2, 30, 3, "[02]進銷存後資料目錄", "", "")                                         \
  X(empsaletime, Choice, 7, 32, 1, 2, "[13]員工日銷售表是否考慮時間", SP_OPTS(empsaletime), "")        \
  X(rcpprint, Choice, 7, 33, 1, 2, "[10]結帳時是否列印收據", SP_OPTS(rcpprint), "")                    \
  X(rcpprn1, Text, 7, 34, 10, 2, "收據機名稱", "#1", "")                                               \
  X(rcpcopies1, Count, 7, 44, 2, 2, "列印份數", "#1", "")                                              \
  X(rcpprn2, Text, 7, 46, 10, 2, "收據機名稱", "#2", "")                                               \
  X(rcpcopies2, Count, 7, 56, 2, 2, "列印份數", "#2", "")                                              \
  X(rcpprn3, Text, 7, 58, 10, 2, "收據機名稱", "#3", "")                                               \
  X(rcpcopies3, Count, 7, 68, 2, 2, "列印份數", "#3", "")                                              \
  X(rcpprn4, Text, 7, 70, 10, 2, "收據機名稱", "#4", "")                                               \
  X(rcpcopies4, Count, 7, 80, 2, 2, "列印份數", "#4", "")                                              \
  X(btnpicture, Choice, 7, 82, 1, 2, "[11]點餐品項是否顯示圖片", SP_OPTS(btnpicture), "")              \
  X(btnprice, Choice, 7, 83, 1, 2, "是否顯示價格", SP_OPTS(btnprice), "")                              \
  X(comboauto, Choice, 7, 84, 1, 2, "[12]點餐品項若為組合餐,是否自動代入附餐", SP_OPTS(comboauto), "") \
  X(showclsdesk, Flag, 7, 87, 1, 0, "", SP_OPTS(showclsdesk), "")                                      \
  X(rcplabel1, Tick, 7, 88, 1, 2, "標簽", "#1", "")                                                    \
  X(rcplabel2, Tick, 7, 89, 1, 2, "標簽", "#2", "")                                                    \
  X(rcplabel3, Tick, 7, 90, 1, 2, "標簽", "#3", "")                                                    \
  X(rcplabel4, Tick, 7, 91, 1, 2, "標簽", "#4", "")                                                    \
  X(rcpform1, Text, 7, 92, 20, 2, "報表檔名", "#1", "")                                                \
  X(rcpform2, Text, 7, 112, 20, 2, "報表檔名", "#2", "")                                               \
  X(rcpform3, Text, 7, 132, 20, 2, "報表檔名", "#3", "")                                               \
  X(rcpform4, Text, 7, 152, 20, 2, "報表檔名", "#4", "")                                               \
  X(rcplabform1, Text, 7, 172, 20, 2, "標籤檔名", "#1", "")                                            \
  X(rcplabform2, Text, 7, 192, 20, 2, "標籤檔名", "#2", "")                                            \
  X(rcplabform3, Text, 7, 212, 20, 2, "標籤檔名", "#3", "")                                            \
  X(rcplabform4, Text, 7, 232, 20, 2, "標籤檔名", "#4", "")                                            \
  X(invport, Choice, 7, 252, 1, 2, "發票機", SP_OPTS(invport), "")                                     \
  X(inv2title, Choice, 7, 253, 1, 2, "[14]二聯式發票列印公司抬頭", SP_OPTS(inv2title), "")             \
  X(speakicon, Choice, 7, 254, 1, 2, "[15]點餐出現歡迎光臨圖示", SP_OPTS(speakicon), "")               \
  X(qtypanel, Choice, 7, 255, 1, 2, "[17]點餐時開調整數量單價", SP_OPTS(qtypanel), "")                 \
  X(posstyle, Choice, 7, 256, 1, 2, "[18]前台畫面", SP_OPTS(posstyle), "")                             \
  X(pointmode, Choice, 7, 257, 1, 2, "[21]點數及紅利點數計算模式", SP_OPTS(pointmode), "")             \
  X(svcrate, Rate, 7, 258, 5, 2, "[20]服務費率%", "", "")                                              \
  X(svcgoodno, Text, 7, 263, 5, 2, "[19]服務費代號", "", "")                                           \
  /* String 8 */                                                                                       \
  X(sizecodes, Text, 8, 20, 24, 0, "", "", "")                                                         \
  X(sizenames, Text, 8, 44, 24, 0, "", "", "")                                                         \
  X(stmtcolor, Flag, 8, 71, 1, 0, "", "", "")                                                          \
  X(batchstockon, Flag, 8, 74, 1, 0, "", SP_OPTS(batchstockon), "")                                    \
  X(comboon, Flag, 8, 313, 1, 0, "", SP_OPTS(comboon), "")                                             \
  X(consudcap1, Text, 8, 316, 8, 0, "自定(C1)", "", "")                                                \
  X(consudcap2, Text, 8, 324, 8, 0, "自定(C2)", "", "")                                                \
  X(consudcap3, Text, 8, 332, 8, 0, "自定(C3)", "", "")                                                \
  X(consudcap4, Text, 8, 340, 8, 0, "自定(C4)", "", "")                                                \
  X(consudcap5, Text, 8, 348, 8, 0, "自定(C5)", "", "")                                                \
  X(consudshow1, Tick, 8, 356, 1, 0, "自定(C1)", "", "")                                               \
  X(consudshow2, Tick, 8, 357, 1, 0, "自定(C2)", "", "")                                               \
  X(consudshow3, Tick, 8, 358, 1, 0, "自定(C3)", "", "")                                               \
  X(consudshow4, Tick, 8, 359, 1, 0, "自定(C4)", "", "")                                               \
  X(consudshow5, Tick, 8, 360, 1, 0, "自定(C5)", "", "")                                               \
  X(importwizard, Flag, 8, 379, 1, 0, "", SP_OPTS(importwizard), "")                                   \
  X(dtgshow, Flag, 8, 384, 1, 0, "", SP_OPTS(dtgshow), "")                                             \
  X(lastpricearchive, Flag, 8, 398, 1, 0, "", SP_OPTS(lastpricearchive), "")                           \
  /* end */

namespace sp::frame::setting {

// How a setting is stored and read.
enum class Kind : unsigned char {
  // The rows of this kind have page 0. A Flag with options, such as pricerule, may hold more than
  // two values, so the kind alone does not make it a yes/no setting; one without options, such as
  // goodmatch, has no enum here and is left to an exact comparison.
  Flag,    // one character, compared exactly, or read as a choice when it has options; no editor item
  // Shares its key type with Flag, so both can be read as typed choices; the difference is that
  // these rows have a page and caption in the editor. A few, such as taxlink and supnoscheme,
  // carry their captions as plain text and have no generated enum.
  Choice,  // one digit, the option counted from 0
  // A blank and a "0" both count as not ticked, so it makes no difference whether the string was
  // ever written. Most ticks stand beside a caption with the same number: gudshow6 at 3/81 goes
  // with gudcap6 at 3/1. The numbering has breaks, so compute no position across them: gudcap16 is
  // at 3/343, while gudcap17 is at 3/151.
  Tick,    // "1" ticked, anything else not
  // One character can hold at most 9. The range in the row is given to the editor's spinner and is
  // not enforced by the key: ctmnodigits has "1..9", yet a never-written place in string 2 holds
  // "0", so its reader can receive a 0 below the range.
  Digit,   // one digit of a spinner, read as a number
  // The length limits the value: sqlretries has three characters and so reaches 999, addlines has
  // two and reaches 99. Because unusable text also reads 0, a row with an "empty" value cannot
  // express a real zero: a stored "000" in sqlretries stands for 20, just like a blank. The
  // one-digit factor decimals, such as pricefactdec1, are Counts too, so a blank there gives 0.
  Count,   // digit text read as a number; blank or not digits reads 0
  // Used by svcrate alone, whose five characters must include the decimal point: "12.5" fits with
  // one to spare. It is kept apart from Count because a decimal point would make the text "not
  // digits" there, and the rate would read 0.
  Rate,    // number text, decimals allowed; blank or not a number reads 0
  // The width is in bytes, and a Chinese character takes two of them in Big5. An eight-byte
  // caption such as gudcap1 therefore holds four Chinese characters or eight plain letters, and
  // dlrname1 with two bytes holds a single Chinese character. Cutting text by characters instead
  // of bytes would run into the next setting.
  Text,    // text, left-aligned and filled with blanks to the width
  // Two folders are spread over two strings: taxpath (2/133) with taxpath2 (4/16), and accpath
  // (2/241) with accpath2 (4/1). Each part has 15 bytes, and the parts share page and caption, so
  // the editor has one item for 30 bytes. Changing one part without the other leaves a folder made
  // of old and new text. Other folders, such as stpath, fit in one row.
  Path,    // a folder, or one half of one
  // Four digits, a dot, two digits, a dot and two digits make the ten bytes of closingdate. Adding
  // 1911 gives the western year, so the example is 20 May 2024. With the leading zeros in place,
  // comparing two such texts character by character also puts them in order of date.
  Date,    // "0113.05.20": the Republic of China year, month and day
};

// The value of an id is the place of its row in SP_SETTING_LIST, counted from 0: sqldialect is 0,
// vercheckskip 1 and delrenumber 2. A row inserted in the middle moves all ids after it, so an id
// suits an index into a table built from the same list, but not a value kept outside the program.
// A name used twice fails to compile here.
enum class Id : unsigned short {
#define SP_SETTING_ID(name, ...) name,
  SP_SETTING_LIST(SP_SETTING_ID)
#undef SP_SETTING_ID
};
// Each row adds the term +1 to the leading 0, so the sum is the number of rows and one more than
// the last id, the right size for an array indexed by Id. It counts names, not places: pagesetup
// and winpagesetup count as two although they share one character.
inline constexpr int kSettingCount = 0
#define SP_SETTING_ONE(...) +1  // NOLINT(bugprone-macro-parentheses): a term of the sum, bare by design
    SP_SETTING_LIST(SP_SETTING_ONE)
#undef SP_SETTING_ONE
    ;

// A name of the catalogue, typed by how it is read, so that a misspelt name or a
// flag read as a number does not compile.
template <class Tag>
struct Key {
  // The only data in a key; the tag exists just in the type, so keys of different sorts have the
  // same size but do not convert into each other. The tag is not checked against the row when a
  // key is written out by hand, so use the constants generated below, whose type comes from the
  // kind of the row.
  Id id;
};
using FlagKey = Key<struct FlagTag>;      // Flag, Choice, Tick
using NumberKey = Key<struct NumberTag>;  // Digit, Count
using RateKey = Key<struct RateTag>;      // Rate
using TextKey = Key<struct TextTag>;      // Text, Path
using DateKey = Key<struct DateTag>;      // Date

// Left without a body on purpose of the checking: a kind that has no specialization below stops
// the build at the first row using it, instead of falling back to some default key type. A new
// Kind therefore needs its specialization here as well.
template <Kind K>
struct KeyOf;
// Flag, Choice and Tick all lead to FlagKey because each is judged by a single stored character. A
// row can thus move between these kinds, for example to gain an editor item, without changing the
// type of its constant or the code that uses it.
template <>
struct KeyOf<Kind::Flag> {
  using type = FlagKey;
};
// The key does not show whether the setting has an enum. That depends on SP_CHOICE_LIST, where
// Flag and Choice rows stand side by side, such as statusbar and datemode.
template <>
struct KeyOf<Kind::Choice> {
  using type = FlagKey;
};
// Since a Tick has the same key type as a Choice, the compiler does not tell them apart; only the
// row says that anything but "1" counts as not ticked.
template <>
struct KeyOf<Kind::Tick> {
  using type = FlagKey;
};
// Digit and Count share NumberKey, so a number that outgrows one character can become a Count with
// a new position and length while its callers keep compiling.
template <>
struct KeyOf<Kind::Digit> {
  using type = NumberKey;
};
// The key does not carry the "when empty" value of the row. A reader given only the id has to look
// up the row to learn that a 0 in bomlevels stands for 1.
template <>
struct KeyOf<Kind::Count> {
  using type = NumberKey;
};
// A type of its own keeps a percentage with decimals from being passed where a whole number is
// expected; with NumberKey, a rate of 12.5 could be asked for as an integer.
template <>
struct KeyOf<Kind::Rate> {
  using type = RateKey;
};
// Text and Path share TextKey. The blanks that fill a text to its width are part of the stored
// bytes, so whether they have been removed matters when a value is compared or joined.
template <>
struct KeyOf<Kind::Text> {
  using type = TextKey;
};
// A key for taxpath or accpath stands for its own 15 bytes only. The type gives no hint that a
// second key, taxpath2 or accpath2, holds the rest.
template <>
struct KeyOf<Kind::Path> {
  using type = TextKey;
};
// Having its own key type keeps the date from being fetched as ordinary text by a reader that
// takes TextKey, so the year of the Republic of China calendar cannot slip through unnoticed as a
// western one.
template <>
struct KeyOf<Kind::Date> {
  using type = DateKey;
};

// Joins the name and kind of a row into one constant; for qtydec this gives a NumberKey called
// qtydec that holds Id::qtydec. Constant and enumerator can bear the same name because Id is a
// scoped enum. The remaining columns are swallowed by the "..." and never reach the compiler,
// captions included.
#define SP_SETTING_KEY(name, kind, ...) inline constexpr KeyOf<Kind::kind>::type name{Id::name};
// Puts one constant per row into this namespace, so a setting's name must differ from the other
// names declared here, including the enum types generated below. The constants are inline, so the
// header can be included in many source files without duplicate definitions.
SP_SETTING_LIST(SP_SETTING_KEY)
#undef SP_SETTING_KEY

// The settings read as typed choices: C(name, enum type, reader). Each enum counts its options
// from the stored "0"; `Other` stands for any other character (a blank, a digit past the options).
#define SP_CHOICE_LIST(C)                                  \
  C(delrenumber, DeleteRenumber, deleteRenumber)           \
  C(lookadjust, ResultAdjust, resultAdjust)                \
  C(datemode, DateForm, dateForm)                          \
  C(statusbar, StatusBar, statusBar)                       \
  C(closeallexit, ExitClose, exitClose)                    \
  C(loginmode, LoginMode, loginMode)                       \
  C(prnchoice, PrinterChoice, printerChoice)               \
  C(lookupquery, CodeLookup, codeLookup)                   \
  C(nullblank, NullShown, nullShown)                       \
  C(keyupper, KeyCase, keyCase)                            \
  C(pagesetup, PageSetup, pageSetup)                       \
  C(changelogon, ChangeLog, changeLog)                     \
  C(phraselist, PhrasePick, phrasePick)                    \
  C(adjusthide, AdjustButtons, adjustButtons)              \
  C(stockpeek, StockPeek, stockPeek)                       \
  C(pricerule, PriceRule, priceRule)                       \
  C(salescost, SalesCost, salesCost)                       \
  C(dlrpriceon, DealerPrices, dealerPrices)                \
  C(curmode, Currencies, currencies)                       \
  C(taxdefault, TaxDefault, taxDefault)                    \
  C(bomprint, BomPrint, bomPrint)                          \
  C(pricecalclist, PriceCalcBase, priceCalcBase)           \
  C(costrule, CostRule, costRule)                          \
  C(gudcshow, GoodsNote, goodsNote)                        \
  C(stockcheck, StockCheck, stockCheck)                    \
  C(nosafewarn, SafetyStockWarning, safetyStockWarning)    \
  C(nocostwarn, CostWarning, costWarning)                  \
  C(goodaddprompt, NewGoodsPrompt, newGoodsPrompt)         \
  C(invoicelink, InvoiceField, invoiceField)               \
  C(taxedit, TaxEntry, taxEntry)                           \
  C(rptreturns, ReportReturns, reportReturns)              \
  C(rptaxmode, ReportTax, reportTax)                       \
  C(zoomstretch, PhotoZoom, photoZoom)                     \
  C(costkeep, LineCost, lineCost)                          \
  C(recpsetscheme, PurchaseSerial, purchaseSerial)         \
  C(scostwarn, StandardCostWarning, standardCostWarning)   \
  C(renumberlines, SaveRenumber, saveRenumber)             \
  C(cashprofit, ReceiptProfit, receiptProfit)              \
  C(caseon, Projects, projects)                            \
  C(casebybill, ProjectNumber, projectNumber)              \
  C(batchscan, BatchScan, batchScan)                       \
  C(batchscanqty, BatchScanQuantity, batchScanQuantity)    \
  C(poledisp, PoleDisplay, poleDisplay)                    \
  C(invprintmode, InvoicePrinting, invoicePrinting)        \
  C(pospricerule, PosPriceRule, posPriceRule)              \
  C(amtdecmode, AmountDecimals, amountDecimals)            \
  C(prepayon, Prepayments, prepayments)                    \
  C(idnocheck, TaxIdCheck, taxIdCheck)                     \
  C(custgoodcol, CustomerGoodsColumn, customerGoodsColumn) \
  C(goodphoto, GoodsPhoto, goodsPhoto)                     \
  C(collectmode, CollectMode, collectMode)                 \
  C(calendarhide, CalendarButton, calendarButton)          \
  C(cashbackall, ReturnWriteOff, returnWriteOff)           \
  C(retailon, RetailCustomer, retailCustomer)              \
  C(photodefault, PhotoPath, photoPath)                    \
  C(combarcode, CompositeBarcode, compositeBarcode)        \
  C(empsaletime, EmployeeSalesTime, employeeSalesTime)     \
  C(rcpprint, ReceiptPrint, receiptPrint)                  \
  C(btnpicture, TilePicture, tilePicture)                  \
  C(btnprice, TilePrice, tilePrice)                        \
  C(comboauto, ComboSides, comboSides)                     \
  C(showclsdesk, PausedDesks, pausedDesks)                 \
  C(invport, InvoicePort, invoicePort)                     \
  C(inv2title, InvoiceTitle, invoiceTitle)                 \
  C(speakicon, SpeakIcon, speakIcon)                       \
  C(qtypanel, QuantityPanel, quantityPanel)                \
  C(posstyle, PosStyle, posStyle)                          \
  C(pointmode, PointMode, pointMode)                       \
  C(batchstockon, BatchStock, batchStock)                  \
  C(comboon, ComboMarks, comboMarks)                       \
  C(importwizard, ImportWizard, importWizard)              \
  C(dtgshow, DataGroupField, dataGroupField)               \
  C(lastpricearchive, SalesArchive, salesArchive)          \
  C(billnoscheme, BillNumbering, billNumbering)            \
  C(cashnoscheme, ReceiptNumbering, receiptNumbering)      \
  C(goodnoscheme, GoodsNumbering, goodsNumbering)          \
  C(ctmnoscheme, CustomerNumbering, customerNumbering)     \
  C(qtycalc, QuantityCalc, quantityCalc)                   \
  C(pricecalc, PriceCalc, priceCalc)                       \
  C(creditcheck, CreditLimit, creditLimit)                 \
  /* end */

#define SP_OPTION_ENUMERATOR(enumerator, caption) enumerator,
#define SP_CHOICE_ENUM(name, Type, reader) \
  enum class Type : unsigned char { SP_OPTIONS_##name(SP_OPTION_ENUMERATOR) Other };
SP_CHOICE_LIST(SP_CHOICE_ENUM)
#undef SP_CHOICE_ENUM
#undef SP_OPTION_ENUMERATOR

}  // namespace sp::frame::setting
