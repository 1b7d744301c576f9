/*
 * Paints the pages of a laid-out report and converts the whole document to and from XML and report
 * files. Positions are millimetres; paintPage scales them to the painter's resolution and draws a
 * page's items in list order, and renderPageImage wraps it for a bitmap. documentToXml and
 * documentFromXml are a pair that must agree on element and attribute names, and saveReportFile
 * and openReportFile put a marker line and compression around that text. Loading gives back
 * positioned items as stored, without running the layout again.
 */
#include "platform/report/document.h"

#include <QBuffer>
#include <QFile>
#include <QFont>
#include <QPainter>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>
#include <optional>

namespace sp::report {

namespace {
const char* kNs = "urn:storepos:report:1";
// Written uncompressed ahead of the packed body, so openReportFile can tell a packed file from
// plain XML by its first bytes.
const QByteArray kMagic = QByteArrayLiteral("ZQREPORT1\n");

// These names become the XML elements and must match the keys of the kinds table in
// documentFromXml, which skips an element it does not find there.
QString kindName(DocItem::Kind k) {
  switch (k) {
    case DocItem::Kind::Text: return QStringLiteral("text");
    case DocItem::Kind::Line: return QStringLiteral("line");
    case DocItem::Kind::Box: return QStringLiteral("box");
    case DocItem::Kind::Picture: return QStringLiteral("picture");
    case DocItem::Kind::Barcode: return QStringLiteral("barcode");
    case DocItem::Kind::Chart: return QStringLiteral("chart");
  }
  return {};
}

// Serves both axes. Left and top give an empty string, so the writer omits the attribute and
// alignFrom restores the default.
QString alignName(Qt::Alignment a) {
  if (a & Qt::AlignRight) return QStringLiteral("right");
  if (a & Qt::AlignHCenter) return QStringLiteral("center");
  if (a & Qt::AlignBottom) return QStringLiteral("bottom");
  if (a & Qt::AlignVCenter) return QStringLiteral("middle");
  return QString();
}

// The axis matters only for an absent or unknown name: an empty string gives top when vertical is
// true, left otherwise.
Qt::Alignment alignFrom(const QString& s, bool vertical) {
  if (s == QLatin1String("right")) return Qt::AlignRight;
  if (s == QLatin1String("center")) return Qt::AlignHCenter;
  if (s == QLatin1String("bottom")) return Qt::AlignBottom;
  if (s == QLatin1String("middle")) return Qt::AlignVCenter;
  return vertical ? Qt::AlignTop : Qt::AlignLeft;
}

// Eight significant digits: 123.456789 is stored as 123.45679, so a saved coordinate or chart
// value can differ slightly from the one in memory.
QString num(double v) { return QString::number(v, 'g', 8); }

QFont qfont(const FontSpec& f, double scale = 1.0) {
  QFont q;
  q.setFamilies({f.family});
  q.setPointSizeF(f.size * scale);
  q.setBold(f.bold);
  q.setItalic(f.italic);
  q.setUnderline(f.underline);
  // Without hinting, glyph widths scale evenly with size, so a line keeps its proportions between
  // preview and print.
  q.setHintingPreference(QFont::PreferNoHinting);
  // Shaping would swap in glyphs the PDF text map cannot name (digits after letters lose
  // their text); Chinese and Latin need none.
  q.setStyleStrategy(QFont::PreferNoShaping);
  return q;
}

}  // namespace

QString ReportDocument::pageText(int index) const {
  if (index < 0 || index >= pageCount()) return {};
  std::vector<const DocItem*> texts;
  for (const DocItem& it : page(index).items)
    if (it.kind == DocItem::Kind::Text || (it.kind == DocItem::Kind::Barcode && !it.text.isEmpty()))
      texts.push_back(&it);
  std::stable_sort(texts.begin(), texts.end(), [](const DocItem* a, const DocItem* b) {
    // Two tops at most 0.5 mm apart, such as 20.0 and 20.3, are compared by left edge instead.
    if (std::abs(a->rect.top() - b->rect.top()) > 0.5) return a->rect.top() < b->rect.top();
    return a->rect.left() < b->rect.left();
  });
  QStringList out;
  for (const DocItem* t : texts) out << t->text;
  return out.join(QLatin1Char('\n'));
}

// dpiX and dpiY give the resolution of the painter's coordinates, which need not be the device's
// own. An index out of range draws nothing. The painter's state is saved and restored, so the
// caller gets its pen, brush and font back.
void paintPage(QPainter& p, const ReportDocument& doc, int index, double dpiX, double dpiY) {
  if (index < 0 || index >= doc.pageCount()) return;
  // Device units per millimetre: at 300 dpi the factor is about 11.81, so a 10 mm box is about 118
  // units wide.
  const double kx = dpiX / 25.4, ky = dpiY / 25.4;
  auto R = [&](const QRectF& r) { return QRectF(r.x() * kx, r.y() * ky, r.width() * kx, r.height() * ky); };
  // Fonts are given in points of the device: if the device's own resolution differs from
  // the one we draw at (a preview picture), scale the point size to match.
  const double deviceDpi = p.device() ? p.device()->logicalDpiY() : dpiY;
  // Drawing at 192 dpi on a device that reports 96 doubles the point size, so text grows along
  // with the boxes. A device reporting 0 leaves fonts unscaled.
  const double fontScale = deviceDpi > 0 ? dpiY / deviceDpi : 1.0;
  p.save();
  // Most items of a page share a few fonts: a font is made and set only when it changes.
  std::optional<FontSpec> current;
  // The remembered font is right only while changes go through here; code that sets the painter's
  // font elsewhere must reset current.
  auto useFont = [&](const FontSpec& f) {
    if (current && *current == f) return;
    p.setFont(qfont(f, fontScale));
    current = f;
  };
  // Likewise the text colour: a pen set again, even the same one, is written into a PDF again.
  std::optional<QColor> textPen;
  auto useTextPen = [&](const QColor& c) {
    if (textPen && *textPen == c) return;
    p.setPen(c);
    textPen = c;
  };
  for (const DocItem& it : doc.page(index).items) {
    if (it.kind != DocItem::Kind::Text) textPen.reset();  // lines, boxes and bars set pens of their own
    switch (it.kind) {
      case DocItem::Kind::Text: {
        useFont(it.font);
        useTextPen(it.color);
        // Vertical centring here is within a single line's box; the item's own valign is applied
        // below by choosing where the block of lines starts. TextDontClip lets a text wider than
        // its box run past the edge instead of being cut.
        const int flags = int(it.align) | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip;
        // When one line is as high as its box, top, middle and bottom all give the same place, so
        // valign can be ignored. A line height of zero or less stands for the box height.
        if (!it.text.contains(QLatin1Char('\n')) && (it.lineHeight <= 0 || it.lineHeight == it.rect.height())) {
          p.drawText(R(it.rect), flags, it.text);  // one line filling its box: most items
          break;
        }
        const QStringList lines = it.text.split(QLatin1Char('\n'));
        const double lh = it.lineHeight > 0 ? it.lineHeight : it.rect.height();
        double total = lh * lines.size();
        double top = it.rect.top();
        // Three lines of 5 mm in a 21 mm box start 6 mm below its top for bottom alignment and 3
        // mm below for middle. A block taller than the box gives a negative offset and starts
        // above it.
        if (it.valign & Qt::AlignBottom) top = it.rect.bottom() - total;
        else if (it.valign & Qt::AlignVCenter) top = it.rect.top() + (it.rect.height() - total) / 2;
        for (int i = 0; i < lines.size(); ++i) {
          QRectF lr(it.rect.left(), top + i * lh, it.rect.width(), lh);
          p.drawText(R(lr), flags, lines[i]);
        }
        break;
      }
      case DocItem::Kind::Line: {
        // The width has a floor of half a device unit: 0.1 mm at 96 dpi would be 0.38 and is drawn
        // as 0.5. Flat caps end the line exactly at its end points.
        QPen pen(it.color, std::max(0.5, it.penWidth * kx));
        pen.setCapStyle(Qt::FlatCap);
        p.setPen(pen);
        p.drawLine(QPointF(it.line.x1() * kx, it.line.y1() * ky), QPointF(it.line.x2() * kx, it.line.y2() * ky));
        break;
      }
      case DocItem::Kind::Box: {
        // A pen width of zero means no outline, and an invalid fill colour means no filling; the
        // two are independent.
        if (it.penWidth > 0) {
          QPen pen(it.color, std::max(0.5, it.penWidth * kx));
          pen.setJoinStyle(Qt::MiterJoin);
          p.setPen(pen);
        } else {
          p.setPen(Qt::NoPen);
        }
        p.setBrush(it.fill.isValid() ? QBrush(it.fill) : QBrush(Qt::NoBrush));
        p.drawRect(R(it.rect));
        // The brush is shared painter state, so it is cleared to keep this fill out of later
        // items.
        p.setBrush(Qt::NoBrush);
        break;
      }
      case DocItem::Kind::Picture:
        if (!it.image.isNull()) p.drawImage(R(it.rect), it.image);
        break;
      case DocItem::Kind::Barcode: {
        QRectF r = R(it.rect);
        double textH = 0;
        if (!it.text.isEmpty()) {
          useFont(it.font);
          // The readable text takes its line height but at most half the box, so the bars keep at
          // least the other half.
          textH = std::min(r.height() / 2, it.lineHeight * ky);
        }
        const int quiet = 10;
        // The box width is shared by the code and ten blank modules on each side, which scanners
        // need to find its ends. A code of 95 modules in a 46 mm box gets 46 / 115 = 0.4 mm a
        // module.
        const double module = r.width() / (it.bars.modules() + 2 * quiet);
        double x = r.left() + quiet * module;
        p.setPen(Qt::NoPen);
        p.setBrush(it.color);
        for (int i = 0; i < it.bars.widths.size(); ++i) {
          double w = it.bars.widths[i] * module;
          // Widths alternate bar and space, starting with a bar: even entries are painted, odd
          // ones only move x on.
          if (i % 2 == 0) p.drawRect(QRectF(x, r.top(), w, r.height() - textH));
          x += w;
        }
        p.setBrush(Qt::NoBrush);
        if (textH > 0) {
          // Bypasses useTextPen, whose remembered colour was already cleared when this item began.
          p.setPen(it.color);
          p.drawText(QRectF(r.left(), r.bottom() - textH, r.width(), textH), Qt::AlignHCenter | Qt::AlignVCenter,
                     it.text);
        }
        break;
      }
      case DocItem::Kind::Chart:
        useFont(it.font);
        drawChart(p, R(it.rect), it.chartKind, it.chart);
        current.reset();  // the chart may leave a font of its own
        break;
    }
  }
  p.restore();
}

QImage renderPageImage(const ReportDocument& doc, int index, double dpi) {
  // At least one pixel each way, so a page without a size still gives a valid image. A 210 by 297
  // mm page at 96 dpi becomes 794 by 1123 pixels.
  QSize px(std::max(1, qRound(doc.pageSize.width() / 25.4 * dpi)),
           std::max(1, qRound(doc.pageSize.height() / 25.4 * dpi)));
  QImage img(px, QImage::Format_RGB32);
  // QImage takes dots per metre. With these set, paintPage finds the image's own resolution equal
  // or close to dpi and the font scale stays near 1.
  img.setDotsPerMeterX(qRound(dpi / 0.0254));
  img.setDotsPerMeterY(qRound(dpi / 0.0254));
  // A new QImage holds undefined pixels and paintPage draws no background, so the paper must be
  // filled first.
  img.fill(Qt::white);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  paintPage(p, doc, index, dpi, dpi);
  p.end();
  return img;
}

// The list holds zero-based page indexes and sets the output order; an empty list means the whole
// document. Indexes out of range are skipped and a repeated one is written again. Pages are
// renumbered from 1, so the list 4, 2 gives pages numbered 1 and 2.
QByteArray documentToXml(const ReportDocument& doc, const QList<int>& pages) {
  QByteArray out;
  QXmlStreamWriter w(&out);
  w.setAutoFormatting(true);
  w.writeStartDocument();
  // Declared before the start tag, so it lands on the report element. The loader compares local
  // names only and does not check the namespace.
  w.writeDefaultNamespace(QLatin1String(kNs));
  w.writeStartElement(QStringLiteral("report"));
  w.writeAttribute(QStringLiteral("name"), doc.name);
  w.writeAttribute(QStringLiteral("title"), doc.title);
  w.writeAttribute(QStringLiteral("width"), num(doc.pageSize.width()));
  w.writeAttribute(QStringLiteral("height"), num(doc.pageSize.height()));
  w.writeAttribute(QStringLiteral("landscape"), doc.landscape ? QStringLiteral("1") : QStringLiteral("0"));
  w.writeAttribute(QStringLiteral("copies"), QString::number(doc.copies));
  w.writeAttribute(QStringLiteral("papersize"), QString::number(doc.paperSize));
  w.writeAttribute(QStringLiteral("papersource"), QString::number(doc.paperSource));
  QList<int> list = pages;
  if (list.isEmpty())
    for (int i = 0; i < doc.pageCount(); ++i) list << i;
  w.writeAttribute(QStringLiteral("pages"), QString::number(list.size()));
  int number = 0;
  for (int pi : list) {
    if (pi < 0 || pi >= doc.pageCount()) continue;
    w.writeStartElement(QStringLiteral("page"));
    w.writeAttribute(QStringLiteral("number"), QString::number(++number));
    for (const DocItem& it : doc.page(pi).items) {
      w.writeStartElement(kindName(it.kind));
      if (it.kind == DocItem::Kind::Line) {
        w.writeAttribute(QStringLiteral("x1"), num(it.line.x1()));
        w.writeAttribute(QStringLiteral("y1"), num(it.line.y1()));
        w.writeAttribute(QStringLiteral("x2"), num(it.line.x2()));
        w.writeAttribute(QStringLiteral("y2"), num(it.line.y2()));
      } else {
        w.writeAttribute(QStringLiteral("x"), num(it.rect.x()));
        w.writeAttribute(QStringLiteral("y"), num(it.rect.y()));
        w.writeAttribute(QStringLiteral("w"), num(it.rect.width()));
        w.writeAttribute(QStringLiteral("h"), num(it.rect.height()));
      }
      // Band 0 and black are left out; the loader reads a missing band as 0 and leaves the colour
      // of a new item untouched.
      if (it.band) w.writeAttribute(QStringLiteral("band"), QString::number(it.band));
      if (it.color != Qt::black) w.writeAttribute(QStringLiteral("color"), it.color.name());
      // The stream writer closes a start tag at the first text or child element, so shared font
      // attributes come first and the second switch adds its own before any content.
      switch (it.kind) {
        case DocItem::Kind::Text:
        case DocItem::Kind::Barcode:
        case DocItem::Kind::Chart:
          w.writeAttribute(QStringLiteral("font"), it.font.family);
          w.writeAttribute(QStringLiteral("size"), num(it.font.size));
          if (it.font.bold) w.writeAttribute(QStringLiteral("bold"), QStringLiteral("1"));
          if (it.font.italic) w.writeAttribute(QStringLiteral("italic"), QStringLiteral("1"));
          if (it.font.underline) w.writeAttribute(QStringLiteral("underline"), QStringLiteral("1"));
          w.writeAttribute(QStringLiteral("lineheight"), num(it.lineHeight));
          break;
        default: break;
      }
      switch (it.kind) {
        case DocItem::Kind::Text: {
          if (!alignName(it.align).isEmpty()) w.writeAttribute(QStringLiteral("align"), alignName(it.align));
          if (!alignName(it.valign).isEmpty()) w.writeAttribute(QStringLiteral("valign"), alignName(it.valign));
          // The exact decimal is kept beside the formatted text, so 1234.5 survives even when
          // shown as 1,234.50. Values that are not numbers are stored only as their text.
          if (isNumberVariant(it.value))
            w.writeAttribute(QStringLiteral("number"), it.value.value<Decimal>().toString());
          w.writeCharacters(it.text);
          break;
        }
        case DocItem::Kind::Line:
        case DocItem::Kind::Box:
          w.writeAttribute(QStringLiteral("pen"), num(it.penWidth));
          if (it.fill.isValid()) w.writeAttribute(QStringLiteral("fill"), it.fill.name());
          break;
        case DocItem::Kind::Picture: {
          QByteArray png;
          QBuffer buf(&png);
          buf.open(QIODevice::WriteOnly);
          // PNG loses no pixels, and base64 is needed because XML text cannot carry raw bytes.
          it.image.save(&buf, "PNG");
          w.writeCharacters(QString::fromLatin1(png.toBase64()));
          break;
        }
        case DocItem::Kind::Barcode: {
          QString widths;
          // One character a width: 2, 1, 1 is written as 211, and the loader subtracts '0' again.
          for (int v : it.bars.widths) widths += QChar('0' + v);
          w.writeAttribute(QStringLiteral("bars"), widths);
          w.writeCharacters(it.text);
          break;
        }
        case DocItem::Kind::Chart: {
          w.writeAttribute(QStringLiteral("kind"), QString::number(it.chartKind));
          w.writeAttribute(QStringLiteral("caption"), it.chart.caption);
          for (int c = 0; c < it.chart.categories.size(); ++c) {
            w.writeStartElement(QStringLiteral("point"));
            w.writeAttribute(QStringLiteral("x"), it.chart.categories[c]);
            QStringList ys;
            // The categories decide how many points are written. A series too short for one gives
            // 0 there: 10, 20 and a lone 3 make the points "10 3" and "20 0".
            for (const auto& s : it.chart.series) ys << num(s.value(c));
            w.writeAttribute(QStringLiteral("y"), ys.join(QLatin1Char(' ')));
            w.writeEndElement();
          }
          break;
        }
      }
      w.writeEndElement();
    }
    w.writeEndElement();
  }
  w.writeEndElement();
  w.writeEndDocument();
  return out;
}

// Reads in one flat pass over start elements: a page element opens a page and the items that
// follow go to the last one opened. Items before the first page and unknown elements are skipped.
// On failure the result is empty and the message is set if error is given.
std::optional<ReportDocument> documentFromXml(const QByteArray& xml, QString* error) {
  QXmlStreamReader r(xml);
  ReportDocument doc;
  // The list starts empty whatever a new document holds, so the pages are just those read.
  doc.pages.clear();
  bool seenReport = false;
  // A missing attribute reads as an empty string, and so as 0 once converted to a number.
  auto attr = [&](const char* n) { return r.attributes().value(QLatin1String(n)).toString(); };
  auto dattr = [&](const char* n) { return r.attributes().value(QLatin1String(n)).toDouble(); };
  while (!r.atEnd()) {
    r.readNext();
    if (!r.isStartElement()) continue;
    const QString tag = r.name().toString();
    if (tag == QLatin1String("report")) {
      seenReport = true;
      doc.name = attr("name");
      doc.title = attr("title");
      doc.pageSize = QSizeF(dattr("width"), dattr("height"));
      doc.landscape = attr("landscape") == QLatin1String("1");
      // A missing, zero or negative count becomes one copy.
      doc.copies = std::max(1, attr("copies").toInt());
      doc.paperSize = attr("papersize").toInt();
      doc.paperSource = attr("papersource").toInt();
      continue;
    }
    // Another root element ends the reading here and leads to the "not a report" message below.
    if (!seenReport) break;
    if (tag == QLatin1String("page")) {
      doc.pages.emplace_back();
      continue;
    }
    if (doc.pages.empty()) continue;
    if (tag == QLatin1String("point")) {
      DocItem& chart = doc.pages.back().items.back();
      chart.chart.categories << attr("x");
      const QStringList ys = attr("y").split(QLatin1Char(' '), Qt::SkipEmptyParts);
      while (chart.chart.series.size() < ys.size()) chart.chart.series.append(QList<double>());
      // Values are matched to series by position: "10 3" appends 10 to the first series and 3 to
      // the second, with lists created as needed.
      for (int s = 0; s < ys.size(); ++s) chart.chart.series[s].append(ys[s].toDouble());
      continue;
    }
    DocItem it;
    static const QHash<QString, DocItem::Kind> kinds = {
        {QStringLiteral("text"), DocItem::Kind::Text},       {QStringLiteral("line"), DocItem::Kind::Line},
        {QStringLiteral("box"), DocItem::Kind::Box},         {QStringLiteral("picture"), DocItem::Kind::Picture},
        {QStringLiteral("barcode"), DocItem::Kind::Barcode}, {QStringLiteral("chart"), DocItem::Kind::Chart}};
    auto k = kinds.constFind(tag);
    if (k == kinds.constEnd()) continue;
    it.kind = *k;
    if (it.kind == DocItem::Kind::Line) it.line = QLineF(dattr("x1"), dattr("y1"), dattr("x2"), dattr("y2"));
    else it.rect = QRectF(dattr("x"), dattr("y"), dattr("w"), dattr("h"));
    it.band = attr("band").toInt();
    if (r.attributes().hasAttribute(QLatin1String("color"))) it.color = QColor(attr("color"));
    it.font.family = attr("font");
    // An element stored without a font size, such as a line or box, gets 10 points.
    it.font.size = r.attributes().hasAttribute(QLatin1String("size")) ? dattr("size") : 10;
    it.font.bold = attr("bold") == QLatin1String("1");
    it.font.italic = attr("italic") == QLatin1String("1");
    it.font.underline = attr("underline") == QLatin1String("1");
    it.lineHeight = dattr("lineheight");
    it.align = alignFrom(attr("align"), false);
    it.valign = alignFrom(attr("valign"), true);
    if (r.attributes().hasAttribute(QLatin1String("pen"))) it.penWidth = dattr("pen");
    if (r.attributes().hasAttribute(QLatin1String("fill"))) it.fill = QColor(attr("fill"));
    switch (it.kind) {
      case DocItem::Kind::Text: {
        if (r.attributes().hasAttribute(QLatin1String("number")))
          it.value = number(Decimal::fromString(attr("number")));
        // This moves the reader to the end tag, where the attributes are gone, so they must all be
        // read before it.
        it.text = r.readElementText();
        // Without a stored number the text itself becomes the value, so a date comes back as a
        // string.
        if (!it.value.isValid()) it.value = it.text;
        break;
      }
      case DocItem::Kind::Picture:
        it.image.loadFromData(QByteArray::fromBase64(r.readElementText().toLatin1()), "PNG");
        break;
      case DocItem::Kind::Barcode:
        for (QChar c : attr("bars")) it.bars.widths.append(c.unicode() - '0');
        it.text = r.readElementText();
        break;
      case DocItem::Kind::Chart:
        // Nothing is read past the start tag here: the points are child elements, which
        // readElementText would reject. They arrive in later rounds of the loop, after the chart
        // has been added to the page.
        it.chartKind = attr("kind").toInt();
        it.chart.caption = attr("caption");
        break;
      default: break;
    }
    doc.pages.back().items.push_back(std::move(it));
  }
  // A parse error takes precedence and reports its line; well-formed XML with another root gets
  // the second message.
  if (r.hasError() || !seenReport) {
    if (error)
      *error = r.hasError() ? QStringLiteral("報表檔格式錯誤:%1 (第 %2 行)").arg(r.errorString()).arg(r.lineNumber())
                            : QStringLiteral("報表檔格式錯誤:不是報表文件");
    return std::nullopt;
  }
  return doc;
}

bool saveReportFile(const ReportDocument& doc, const QString& path, const QList<int>& pages, QString* error) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    if (error) *error = QStringLiteral("無法寫入檔案 %1:%2").arg(path, f.errorString());
    return false;
  }
  f.write(kMagic);
  // qCompress puts the unpacked length before the data, and qUncompress relies on it, so the body
  // must be read with that function.
  f.write(qCompress(documentToXml(doc, pages), 9));
  // QFile buffers its writes, so a full disk may show only when the buffer is flushed; the closing
  // destructor could not report it.
  if (!f.flush()) {
    if (error) *error = QStringLiteral("無法寫入檔案 %1:%2").arg(path, f.errorString());
    return false;
  }
  return true;
}

std::optional<ReportDocument> openReportFile(const QString& path, QString* error) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    if (error) *error = QStringLiteral("無法開啟檔案 %1:%2").arg(path, f.errorString());
    return std::nullopt;
  }
  QByteArray data = f.readAll();
  if (data.startsWith(kMagic)) {
    QByteArray xml = qUncompress(data.mid(kMagic.size()));
    // qUncompress returns an empty array for damaged data, and a saved report is never empty, so
    // empty means a damaged file.
    if (xml.isEmpty()) {
      if (error) *error = QStringLiteral("報表檔格式錯誤:檔案已損壞");
      return std::nullopt;
    }
    return documentFromXml(xml, error);
  }
  // Without the marker the content is taken as plain XML, so the output of documentToXml saved as
  // it is opens too.
  return documentFromXml(data, error);
}

}  // namespace sp::report
