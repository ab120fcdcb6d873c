#pragma once

// The table of contents of the manual, as HTML for its own text document.

#include "ManualBody.h"

#include <QString>

#include <vector>

// Lists every heading with its printed page number, which is its body page plus
// `firstBodyPage` (the printed number of the body's first page).
QString TableOfContentsHtml(const std::vector<Heading>& headings, int firstBodyPage);
