#pragma once

#include "cli/exitstatus.h"
#include "session/recordersession.h"

#include <QString>

namespace kt {

// What a subcommand step ended with: Ok, or a status with a one-line reason.
struct StepResult {
    ExitStatus status = ExitStatus::Ok;
    QString reason;
    bool ok() const { return status == ExitStatus::Ok; }
};

// A session's result as the tool's step result: each of the session's outcomes has its exit status.
inline StepResult stepResultOf(const SessionResult& result) {
    switch (result.status) {
    case SessionResult::Status::Ok:
        return {};
    case SessionResult::Status::PortNotOpened:
        return {ExitStatus::PortNotOpened, result.reason};
    case SessionResult::Status::NoAnswer:
        return {ExitStatus::NoAnswer, result.reason};
    case SessionResult::Status::Failure:
        break;
    }
    return {ExitStatus::Failure, result.reason};
}

} // namespace kt
