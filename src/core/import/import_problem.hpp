// Why a spreadsheet file or pasted table could not be taken. The window
// turns each into its message; the command line and tests compare them.
#pragma once

#include <cstdint>

namespace kalvo {

enum class ImportProblem : std::uint8_t {
    None,
    Unreadable,     // the file could not be read (the system's reason comes with it)
    FileTooLarge,   // the file itself is bigger than an import reads
    TableTooLarge,  // more rows, columns or cells than a sheet holds (kMaxTable*)
    ZipBomb,        // its parts would unpack to far more than the file could plausibly hold
    NotXlsx,        // not a workbook this program understands
    NoSuchSheet,    // the chosen sheet does not exist
    UnknownEncoding,// text in none of the encodings spreadsheets save
    UnknownType,    // neither .csv, .tsv, .txt nor .xlsx
    XlsxUnavailable,// this build has no XLSX reader
};

}  // namespace kalvo
