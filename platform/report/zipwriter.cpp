/*
 * Collects named byte blocks in memory and turns them into one zip file through libzip. Nothing
 * reaches the disk until write, which is const and can run again over the same entries.
 */
#include "platform/report/zipwriter.h"

#include <zip.h>
#include <QFile>

namespace sp::report {

void ZipWriter::add(const QString& name, const QByteArray& data, Method method) {
  entries_.push_back(Entry{name.toUtf8(), data, method});
}

bool ZipWriter::write(const QString& path, QString* error) const {
  auto fail = [&](const QString& why) {
    if (error) *error = QStringLiteral("無法寫入檔案 %1:%2").arg(path, why);
    return false;
  };
  int code = 0;
  zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (!za) {
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    const QString why = QString::fromLocal8Bit(zip_error_strerror(&e));
    zip_error_fini(&e);
    return fail(why);
  }
  for (const Entry& e : entries_) {
    // The buffers outlive zip_close, which is when libzip reads them.
    zip_source_t* src = zip_source_buffer(za, e.data.constData(), static_cast<zip_uint64_t>(e.data.size()), 0);
    // A name added twice ends as one entry holding the later data, because of ZIP_FL_OVERWRITE.
    const zip_int64_t idx = src ? zip_file_add(za, e.name.constData(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) : -1;
    if (idx < 0) {
      // libzip takes the source over only when the add succeeds; until then it must be freed here.
      if (src) zip_source_free(src);
      const QString why = QString::fromLocal8Bit(zip_strerror(za));
      zip_discard(za);
      return fail(why);
    }
    zip_set_file_compression(za, static_cast<zip_uint64_t>(idx),
                             e.method == Method::Stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
  }
  // A failed zip_close leaves the archive open, so it still has to be discarded.
  if (zip_close(za) != 0) {
    const QString why = QString::fromLocal8Bit(zip_strerror(za));
    zip_discard(za);
    return fail(why);
  }
  return true;
}

}  // namespace sp::report
