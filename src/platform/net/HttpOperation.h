// One request in flight: routines wait on it; its reply is filled in on the main thread.
#pragma once

#include "platform/core/Routine.h"
#include "platform/net/HttpReply.h"

#include <memory>

namespace moto {

class HttpClient;

/// Read and written on the main thread only: the client hands the finished reply over in frame
/// step 1, so a routine waiting on it resumes in step 5 of that frame.
class HttpOperation {
public:
    bool isDone() const { return reply_.outcome != HttpOutcome::Pending; }
    const HttpReply& reply() const { return reply_; }

private:
    friend class HttpClient;
    HttpReply reply_;
};

/// Resumes a routine once the request has finished (for any reason).
inline WaitUntil waitForReply(std::shared_ptr<const HttpOperation> operation) {
    return waitUntil([operation = std::move(operation)] { return !operation || operation->isDone(); });
}

}  // namespace moto
