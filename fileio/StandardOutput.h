// The command-line tools' standard output: what they print must reach its reader, or the
// tool must fail.
#pragma once

namespace fileio {

// Flushes standard output; false, with the reason in err, when anything written to it so
// far could not be written (a full disk, a closed stream, a broken pipe).
bool StandardOutputWritten(int& err);

}  // namespace fileio
