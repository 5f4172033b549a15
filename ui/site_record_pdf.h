#pragma once
// The commissioning record as the window saves it: the record's one HTML page (recordHtml), as it
// is or printed to PDF with Qt's PDF writer (A4, the fonts of its texts embedded, Chinese too).

#include <QByteArray>
#include <QString>

#include <string>

namespace liftdesk {

enum class RecordFormat { Pdf, Html };

// The format a record file's name asks for: ".html" or ".htm" (any case) is HTML, anything else
// PDF.
RecordFormat recordFormatOf(const std::string& path);

// `path` as the record is saved: a name without an ending gets the chosen format's (".pdf",
// ".html"); a name with one keeps it.
std::string recordPathFor(const std::string& path, RecordFormat chosen);

// The HTML page printed to PDF (on the window's thread: Qt's text layout lives there); `title` is
// the document's title in its properties.
QByteArray recordPdf(const std::string& html, const QString& title);

}  // namespace liftdesk
