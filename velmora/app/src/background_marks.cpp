#include "velmora/app/background_marks.h"

#include <exception>
#include <memory>
#include <utility>

namespace velmora {

BackgroundMarks::~BackgroundMarks()
{
    Wait();
}

void BackgroundMarks::Start(const ImportedUserList& list, std::function<void(TableMarks)> done)
{
    Wait();
    const unsigned start = ++started_;
    thread_ = std::thread([this, &list, start, done = std::move(done)] {
        // Shared, so that the posted action stays cheap to copy.
        auto marks = std::make_shared<TableMarks>();
        std::exception_ptr failure;
        try {
            *marks = list.Marks();
        } catch (...) {
            failure = std::current_exception();
        }
        form_.PostAction([this, start, done, marks, failure] {
            if (start != started_) return;  // a later list's marks are on their way
            if (failure) std::rethrow_exception(failure);
            done(std::move(*marks));
        });
    });
}

void BackgroundMarks::Wait()
{
    if (thread_.joinable()) thread_.join();
}

}  // namespace velmora
