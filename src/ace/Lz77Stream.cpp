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

Lz77Stream::State Lz77Stream::WithNextBlock(State state) {
    Restore(state);
    ReadBlockHeader();
    return Save();
}

void Lz77Stream::FailAt(State state, Failure failure) {
    Restore(state);
    // The reader's own decoding names what is wrong: no such code, or the stream ends.
    switch (failure) {
    case Failure::MainSymbol: mainCode_.Decode(bits_); break;
    case Failure::DistanceBits: break;
    case Failure::LengthSymbol: lengthCode_.Decode(bits_); break;
    }
    Fail(ErrorCode::DamagedData, failure == Failure::DistanceBits ? "packed data ends too early"
                                 : failure == Failure::MainSymbol  ? "main symbol out of range"
                                                                   : "length symbol out of range");
}

} // namespace kuv::ace
