#include "ace/Lz77Stream.h"

#include "ace/CodeLengths.h"
#include "ace/Result.h"

namespace kuv::ace {

void Lz77Stream::ReadBlockHeader() {
    // An empty block would only announce another header; the loop still consumes bits each turn.
    while (symbolsLeft_ == 0) {
        ReadCode(bits_, Lz77MainCode, mainCode_);
        ReadCode(bits_, Lz77LengthCode, lengthCode_);
        symbolsLeft_ = bits_.Read(15);
    }
}

void Lz77Stream::OutOfRange(const char* what) {
    Fail(ErrorCode::DamagedData, what);
}

} // namespace kuv::ace
