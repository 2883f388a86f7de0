#pragma once

#include "engine/base/bytes.h"

#include <cstddef>
#include <cstdio>
#include <string>

namespace Zuverida {

/// The numbers are those of the C interface.
enum class StreamMode { Read = 0, Write = 1, Append = 2 };

/// A source or sink of bytes. It reports short transfers by their count; an `Archive` turns those into errors.
class CDoruvStream {
public:
    CDoruvStream() = default;
    CDoruvStream(const CDoruvStream&) = delete;
    CDoruvStream& operator=(const CDoruvStream&) = delete;
    virtual ~CDoruvStream() = default;

    /// Lets go of the file or the memory. A closed stream is empty and transfers nothing.
    virtual void Close() = 0;
    virtual std::size_t GetLength() const = 0;
    virtual std::size_t GetPosition() const = 0;
    /// Works in read mode only.
    virtual void SetPosition(std::size_t position) = 0;
    /// Both answer how many bytes were moved: 0 in the wrong mode.
    virtual std::size_t Write(const void* data, std::size_t size) = 0;
    virtual std::size_t Read(void* data, std::size_t size) = 0;
    /// Hands on what is buffered. False when any write since the mode was set has failed.
    virtual bool Flush() { return true; }
    /// Read rewinds, Write starts empty, Append moves to the end. False when the stream is closed afterwards.
    virtual bool SetMode(StreamMode newMode) = 0;
    /// How far reading can go from the current position.
    virtual std::size_t GetBytesLeft() const;

    /// As `SetMode`, but the mode that the stream already has changes nothing.
    bool ChangeMode(StreamMode newMode) { return newMode == mode || SetMode(newMode); }
    StreamMode GetMode() const { return mode; }
    bool IsLoading() const { return mode == StreamMode::Read; }
    bool IsStoring() const { return !IsLoading(); }
    /// The path of a file stream; empty for any other.
    const std::string& GetFileName() const { return fileName; }

protected:
    StreamMode mode = StreamMode::Read;
    std::string fileName;
};

class CDoruvStreamFile final : public CDoruvStream {
public:
    ~CDoruvStreamFile() override { Close(); }

    /// `path` is UTF-8. A failure leaves the stream closed and without a name.
    bool Open(std::string path, StreamMode openMode);

    void Close() override;
    std::size_t GetLength() const override { return length; }
    std::size_t GetPosition() const override { return position; }
    void SetPosition(std::size_t newPosition) override;
    std::size_t Write(const void* data, std::size_t size) override;
    std::size_t Read(void* data, std::size_t size) override;
    bool Flush() override;
    bool SetMode(StreamMode newMode) override;

private:
    std::FILE* file = nullptr;
    std::size_t length = 0;
    std::size_t position = 0;
};

/// Reads a caller's memory in place, or writes into a block of its own.
class CDoruvStreamMemory final : public CDoruvStream {
public:
    /// An empty stream for writing.
    CDoruvStreamMemory() { mode = StreamMode::Write; }
    /// Reads `bytes`, which must outlive the stream.
    explicit CDoruvStreamMemory(ByteView bytes) : borrowed(bytes) {}

    /// Read borrows `buffer`, and trusts it to be long enough when `size` is 0. Write takes no buffer.
    /// Append starts from a copy of the buffer. False when the arguments do not fit the mode.
    bool Open(const void* buffer, std::size_t size, StreamMode openMode);

    ByteView GetBytes() const { return borrowed.data() ? borrowed : ByteView(owned); }
    /// Moves out what was written and leaves the stream empty.
    Bytes TakeBytes();

    void Close() override;
    std::size_t GetLength() const override { return GetBytes().size(); }
    std::size_t GetPosition() const override { return position; }
    void SetPosition(std::size_t newPosition) override;
    std::size_t Write(const void* data, std::size_t size) override;
    std::size_t Read(void* data, std::size_t size) override;
    bool SetMode(StreamMode newMode) override;
    std::size_t GetBytesLeft() const override { return GetEnd() - position; }

private:
    std::size_t GetEnd() const;

    ByteView borrowed;
    Bytes owned;
    std::size_t position = 0;
    bool endless = false;
};

}  // namespace Zuverida
