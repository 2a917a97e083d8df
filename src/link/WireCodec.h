#pragma once
#include <cstdint>

#include "link/FrameReceiver.h"
#include "link/FrameSender.h"
#include "link/PayloadCrypt.h"

// The byte-level half of the network link: the scrambling state, the frame
// sender and the frame receiver, with the one Reset that every open and
// reconnection calls. The network link owns one for its whole life and runs
// it on its worker thread; the scrambling sequence counter outlives every
// Reset.
class WireCodec {
 public:
  WireCodec(ByteSink& sink, PacketDelivery& delivery) : sender_(crypt_, sink), receiver_(crypt_, delivery) {}
  WireCodec(const uint8_t* startKey, int32_t keyLength, ByteSink& sink, PacketDelivery& delivery)
      : crypt_(startKey, keyLength), sender_(crypt_, sink), receiver_(crypt_, delivery) {}

  FrameSender::Result Send(const uint8_t* payload, int32_t length, bool textMode) {
    return sender_.Send(payload, length, textMode);
  }
  bool Poll(ByteSource& source, bool textMode, bool raw) { return receiver_.Poll(source, textMode, raw); }
  bool HasUnread() const { return receiver_.HasUnread(); }

  // The receive state and both sequence digits start again.
  void Reset() {
    receiver_.Reset();
    sender_.Reset();
  }

  PayloadCrypt& Crypt() { return crypt_; }
  const FrameSender& Sender() const { return sender_; }
  const FrameReceiver& Receiver() const { return receiver_; }

 private:
  PayloadCrypt crypt_;
  FrameSender sender_;
  FrameReceiver receiver_;
};
