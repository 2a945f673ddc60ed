#include "problemfile.h"
// Placeholder until the file core lands.
std::string InOutErrorMessage(int code) { return "I/O error " + std::to_string(code); }
QByteArray EncodeProblemFile(const TProblemTexts&) { return {}; }
TProblemTexts DecodeProblemFile(const QByteArray&) { return {}; }
void WriteProblemFile(const QString&, const TProblemTexts&) {}
TProblemTexts ReadProblemFile(const QString&) { return {}; }
