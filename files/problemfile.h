#pragma once
// Problem files: a plain text file of 122 lines ended by CR LF, line k holding
// the text of input field Edit<k>, in the Windows-1250 code page.
//
// Reading ends a line at LF (a CR just before it belongs to the line end),
// leaves a lone CR out of the text, takes byte 26 (Ctrl-Z) as the end of the
// file, gives missing lines as empty texts and ignores lines after the 122nd.

#include <QByteArray>
#include <QString>
#include <array>
#include <stdexcept>
#include <string>

constexpr int ProblemLineCount = 122;

// Texts[k - 1] is the text of line k, that is of field Edit<k>.
using TProblemTexts = std::array<QString, ProblemLineCount>;

// A failed file operation, with the run-time library's error code and message
// ("File not found", "File access denied", "Disk full", "I/O error <code>", ...).
class EInOutError : public std::runtime_error {
public:
  EInOutError(int code, const std::string& message) : std::runtime_error(message), Code(code) {}
  int Code;
};

// The message of an I/O error code, as the error box shows it.
std::string InOutErrorMessage(int code);

// The bytes of a problem file holding the given texts.
QByteArray EncodeProblemFile(const TProblemTexts& texts);

// The texts of the bytes of a problem file; never fails.
TProblemTexts DecodeProblemFile(const QByteArray& bytes);

// Writes a problem file safely: the new contents replace the old file only
// when everything has been written; on any failure the old file is untouched
// and EInOutError is raised.
void WriteProblemFile(const QString& path, const TProblemTexts& texts);

// Reads a whole problem file; raises EInOutError when it cannot be opened or
// read, and then returns nothing.
TProblemTexts ReadProblemFile(const QString& path);

// Reads a problem file from an open descriptor (standard input, for one) to
// its end, like ReadProblemFile; the descriptor stays open.
TProblemTexts ReadProblemStream(int fd);
