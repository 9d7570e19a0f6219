// One request in flight: routines wait on it; its reply is filled in on the main thread.
#pragma once

#include "platform/net/HttpReply.h"

namespace moto {

class HttpClient;

/// Read and written on the main thread only: the client hands the finished reply over in frame
/// step 1, so a routine waiting on it (waitUntil isDone) resumes in step 5 of that frame.
class HttpOperation {
public:
    bool isDone() const { return reply_.outcome != HttpOutcome::Pending; }
    const HttpReply& reply() const { return reply_; }

private:
    friend class HttpClient;
    HttpReply reply_;
};

}  // namespace moto
