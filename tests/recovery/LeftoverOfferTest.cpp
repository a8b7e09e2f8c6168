// The start-up offer of the copies a crashed run left: damaged ones set aside and told
// about, readable ones asked about newest first, and each answer carried out before the
// next question.
#include "LeftoverOffer.h"

#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>

namespace recovery {
namespace {

namespace fs = std::filesystem;
using Answer = LeftoverQuestions::Answer;

// The tile and info arrays hold 4 values each to match the 2 x 2 size. A copy built here carries
// no time of its own; LeaveCopies sets writtenAt where the order matters.
RecoveryCopy CopyNamed(const std::string& name) {
    RecoveryCopy copy;
    copy.fileName = name;
    copy.image.width = 2;
    copy.image.height = 2;
    copy.image.tiles.assign(4, 1);
    copy.image.info.assign(4, 0);
    return copy;
}

// Writes copies of the names given, oldest first, in a run that then ends as a crash would.
void LeaveCopies(const std::string& folder, const std::vector<std::string>& names) {
    // The store lives only in a child process that leaves through _exit, so its destructor never
    // runs and nothing is tidied up, as after a crash.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Store store(folder);
        int64_t time = 1000000;
        for (const std::string& name : names) {
            const int slot = store.NewSlot();
            store.Write(slot, CopyNamed(name));
            // A minute apart, so that newest first has one order.
            RecoveryCopy copy = CopyNamed(name);
            // Counting up from 1000000, the first name gets 1000060, the second 1000120 and the
            // third 1000180, so the last name given is the newest and is asked about first.
            copy.writtenAt = time += 60;
            const EncodedCopy encoded = EncodeCopy(copy);
            // Overwrites in place the file that Write made for this slot, since only a copy
            // encoded here carries the chosen time.
            std::ofstream(store.PathOf(slot), std::ios::binary | std::ios::trunc)
                .write(reinterpret_cast<const char*>(encoded.bytes.data()), std::streamsize(encoded.bytes.size()));
        }
        ::_exit(0);
    }
    // Waiting until the child has ended matters: only then are its copies those of a run that is
    // over, which the caller's own Store can find.
    int status = 0;
    ASSERT_EQ(child, ::waitpid(child, &status, 0));
}

// Answers from a script, and a record of what happened when.
struct Scripted final : LeftoverQuestions {
    // Taken by the question's index, so answers[0] goes to the newest readable copy. A question
    // beyond the script throws from at() and fails the test.
    std::vector<Answer> answers;
    // What Take returns. With false the leftover must stay on disk, being the only copy of that
    // level.
    bool takeKeepsACopy = true;
    // Runs before the question is recorded, so it can check what came earlier or throw in the
    // middle of the offer.
    std::function<void()> onAsk;
    std::vector<std::string> events;
    std::vector<DamagedCopy> damaged;
    std::vector<std::string> problems;  // of the damaged copies, read while they are told
    std::string folder;

    void TellDamaged(const std::vector<DamagedCopy>& copies) override {
        // The elements point to leftovers that belong to the caller, so the problem texts are
        // copied out during the call; later checks read only the other members.
        damaged = copies;
        for (const DamagedCopy& copy : copies) problems.push_back(copy.leftover->problem);
    }
    Answer Ask(std::span<const Leftover* const> readable, std::size_t index) override {
        if (onAsk) onAsk();
        // The size recorded is that of the whole list, which stays the same from question to
        // question even after earlier copies are gone.
        events.push_back("ask " + readable[index]->copy.fileName + " of " + std::to_string(readable.size()));
        return answers.at(index);
    }
    bool Take(const Leftover& leftover) override {
        events.push_back("take " + leftover.copy.fileName);
        return takeKeepsACopy;
    }
    void Answered(const Leftover& leftover, Answer) override {
        // The file is looked for at this moment, so the suffix shows whether the answer had
        // already been carried out: a discarded copy has none, a kept one has it.
        events.push_back("answered " + leftover.copy.fileName + (fs::exists(leftover.path) ? " (on disk)" : ""));
    }
};

// Opens a second Store on the folder, as a later start would. Tests call it while their own Store
// is still open, so a name listed here was released by the offer itself and not by that Store's
// end.
std::vector<std::string> LeftOnDisk(const std::string& folder) {
    Store later(folder);
    std::vector<std::string> names;
    for (const Leftover& leftover : later.FindLeftovers()) names.push_back(leftover.copy.fileName);
    return names;
}

TEST(LeftoverOffer, EachAnswerIsCarriedOutBeforeTheNextQuestion) {
    ScratchFolder scratch;
    const std::string folder = scratch.File("state");
    LeaveCopies(folder, {"old.ck1", "mid.ck1", "new.ck1"});
    Scripted questions;
    questions.answers = {Answer::Discard, Answer::Take, Answer::Keep};
    Store store(folder);
    // The result counts the copies answered with Take: one of the three here.
    EXPECT_EQ(1, OfferLeftovers(store, questions));
    const std::vector<std::string> expected = {
        "ask new.ck1 of 3", "answered new.ck1",
        "ask mid.ck1 of 3", "take mid.ck1", "answered mid.ck1",
        "ask old.ck1 of 3", "answered old.ck1 (on disk)",
    };
    EXPECT_EQ(expected, questions.events);
    EXPECT_EQ(std::vector<std::string>{"old.ck1"}, LeftOnDisk(folder)) << "the kept copy is let go for a later start";
}

TEST(LeftoverOffer, ATakenCopyStaysWhenTheProgramCouldNotKeepOneOfItsOwn) {
    ScratchFolder scratch;
    const std::string folder = scratch.File("state");
    LeaveCopies(folder, {"a.ck1"});
    Scripted questions;
    questions.answers = {Answer::Take};
    questions.takeKeepsACopy = false;
    Store store(folder);
    // The copy still counts as taken although its file is left in place.
    EXPECT_EQ(1, OfferLeftovers(store, questions));
    EXPECT_EQ(std::vector<std::string>{"a.ck1"}, LeftOnDisk(folder));
}

TEST(LeftoverOffer, DamagedCopiesAreSetAsideAndToldAboutBeforeAnyQuestion) {
    ScratchFolder scratch;
    const std::string folder = scratch.File("state");
    LeaveCopies(folder, {"good.ck1", "bad.ck1"});
    std::string bad;
    // Slots are numbered in the order of writing, so the file ending in -2 holds bad.ck1, the
    // second name.
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().string().ends_with("-2.recovery")) bad = entry.path().string();
    ASSERT_FALSE(bad.empty());
    fs::resize_file(bad, fs::file_size(bad) - 3);

    Scripted questions;
    // One answer is enough, because the damaged copy is not in the list asked about.
    questions.answers = {Answer::Keep};
    questions.onAsk = [&] { EXPECT_EQ(1u, questions.damaged.size()) << "told before the question"; };
    Store store(folder);
    OfferLeftovers(store, questions);
    ASSERT_EQ(1u, questions.damaged.size());
    EXPECT_TRUE(questions.damaged[0].setAside);
    EXPECT_EQ(bad + ".damaged", questions.damaged[0].asidePath);
    EXPECT_TRUE(fs::exists(bad + ".damaged"));
    const std::vector<std::string> expected = {"ask good.ck1 of 1", "answered good.ck1 (on disk)"};
    EXPECT_EQ(expected, questions.events);
}

// What a copy could do to another file never reaches the program: a name no level file
// has is dropped before the copy is asked about, and a folder that others may write in
// offers nothing at all, its copies told about and set aside.
TEST(LeftoverOffer, NoCopyIsOfferedThatWouldSaveOverAnotherFile) {
    ScratchFolder scratch;
    const std::string folder = scratch.File("state");
    // The level file is the newer of the two and so comes first, with Take. The copy with the
    // other name is kept, which leaves one file for the second half of the test.
    LeaveCopies(folder, {"/home/me/docs/notes.txt", "/home/me/Level01.ck1"});
    {
        Scripted questions;
        questions.answers = {Answer::Take, Answer::Keep};
        Store store(folder);
        EXPECT_EQ(1, OfferLeftovers(store, questions));
        const std::vector<std::string> expected = {
            "ask /home/me/Level01.ck1 of 2", "take /home/me/Level01.ck1", "answered /home/me/Level01.ck1",
            "ask  of 2", "answered  (on disk)",  // the level of notes.txt, never saved
        };
        EXPECT_EQ(expected, questions.events);
    }
    // Done after the first Store has gone, so the next one opens a folder that everyone may write
    // in.
    ASSERT_EQ(0, ::chmod(folder.c_str(), 0777));
    Scripted questions;
    Store store(folder);
    EXPECT_EQ(0, OfferLeftovers(store, questions));
    EXPECT_TRUE(questions.events.empty()) << "nothing asked";
    ASSERT_EQ(1u, questions.damaged.size());
    EXPECT_TRUE(questions.damaged[0].setAside);
    EXPECT_NE(std::string::npos, questions.problems.at(0).find("other users may write")) << questions.problems.at(0);
}

TEST(LeftoverOffer, AQuestionEndedByAnExceptionLeavesTheCopiesForALaterStart) {
    ScratchFolder scratch;
    const std::string folder = scratch.File("state");
    LeaveCopies(folder, {"a.ck1", "b.ck1"});
    Scripted questions;
    questions.onAsk = [] { throw std::runtime_error("window closed"); };
    {
        Store store(folder);
        EXPECT_THROW(OfferLeftovers(store, questions), std::runtime_error);
        // Checked inside the block, while the first Store still exists: both copies must be let go
        // as the exception passes through the offer.
        EXPECT_EQ(2u, LeftOnDisk(folder).size()) << "released while this start runs on";
    }
}

TEST(LeftoverOffer, NothingIsAskedWhenNoCopyWasLeft) {
    ScratchFolder scratch;
    Scripted questions;
    Store store(scratch.File("state"));
    EXPECT_EQ(0, OfferLeftovers(store, questions));
    EXPECT_TRUE(questions.events.empty());
    EXPECT_TRUE(questions.damaged.empty());
}

}  // namespace
}  // namespace recovery
