#pragma once

#include <QString>

// The line end of the HTML page and its style sheet on every platform.
inline const QString kHtmlLineEnd = QStringLiteral("\r\n");

// The fixed style sheet every exported recipe page carries in its head.
QString GetRecipeCSS();
