#include "ui/site_record_pdf.h"

#include <QBuffer>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

namespace liftdesk {

namespace {
// The ending of the file name in `path` in lower case ("" for none).
std::string endingOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    const std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) ||
        dot + 1 == path.size())
        return {};
    std::string ending = path.substr(dot + 1);
    for (char& c : ending) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ending;
}
}  // namespace

RecordFormat recordFormatOf(const std::string& path) {
    const std::string ending = endingOf(path);
    return ending == "html" || ending == "htm" ? RecordFormat::Html : RecordFormat::Pdf;
}

std::string recordPathFor(const std::string& path, RecordFormat chosen) {
    if (path.empty() || !endingOf(path).empty()) return path;
    return path + (chosen == RecordFormat::Html ? ".html" : ".pdf");
}

QByteArray recordPdf(const std::string& html, const QString& title) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Liftdesk"));
        writer.setResolution(300);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
        QTextDocument document;
        // Latin text without ligatures: the record's words stay words when searched or copied from
        // the PDF.
        QFont font = document.defaultFont();
        font.setStyleStrategy(QFont::PreferNoShaping);
        document.setDefaultFont(font);
        document.setHtml(QString::fromStdString(html));
        // The page's text at its own size: the document laid out in points on the page's printable
        // width.
        document.setPageSize(writer.pageLayout().paintRect(QPageLayout::Point).size());
        document.print(&writer);
    }
    return bytes;
}

}  // namespace liftdesk
