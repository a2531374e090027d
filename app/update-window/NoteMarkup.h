#pragma once
// Release-note text with its inline Markdown (emphasis, strong emphasis, code, links) turned into
// the rich-text subset Qt Quick's Text draws. Everything else of the text stays as written and is
// escaped, so a note can never inject markup of its own; links keep only web and mail addresses
// (other link targets show their text alone). A mark without its closing partner stays literal.
#include <QString>

namespace quillory {

QString noteMarkup(const QString& text);
// The text as it stands, escaped for the same rich-text view.
QString plainMarkup(const QString& text);
// Whether a link may lead there: a web address with a host, or a mail address.
bool isNoteLinkAddress(const QString& address);

}  // namespace quillory
