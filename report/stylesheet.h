#pragma once
// The inline stylesheet of a report: screen and A4 print, readable in black
// and white.

extern const char ReportStyleSheet[];
