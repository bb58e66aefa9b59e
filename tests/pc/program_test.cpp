// Running programs: search, arguments, environment inheritance, exit status,
// memory given back, and the errors of exec. The child is PCTEST.EXE.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <fstream>

#include "dos/command_tail.h"
#include "machine_fixture.h"

// Checks how a command tail is split and joined, and how programs are found, started and cleaned
// up after. The ProgramTest cases each boot a fresh machine, run PCTEST.EXE with a mode word and
// judge the child by its exit status, by what it wrote into shared memory or by the memory figures
// afterwards. The last test uses no machine: it starts the program directly, with an environment
// filtered from environ, and reads its error output through a pipe.
extern char** environ;

using ProgramTest = MachineTest;

TEST(CommandTail, SplitsAsADosCRuntime)
{
    struct Case {
        const char* tail;
        std::vector<std::string> args;
    };
    // Quotes group and vanish, even inside a word, and an empty pair still makes an argument. A
    // backslash is special only before a quote: C:\DIR\FILE stays whole, \" gives a plain quote,
    // and \\" gives one backslash and opens a quoted part. A carriage return at the end is
    // dropped.
    const Case cases[] = {
        {"", {}},
        {"  \t ", {}},
        {"LETTER.HAN", {"LETTER.HAN"}},
        {" a  b\tc ", {"a", "b", "c"}},
        {"\"two words\" x", {"two words", "x"}},
        {"a\"b c\"d", {"ab cd"}},
        {"\"\"", {""}},
        {"C:\\DIR\\FILE", {"C:\\DIR\\FILE"}},
        {"a\\\"b", {"a\"b"}},
        {"a\\\\\"b c\"", {"a\\b c"}},
        {"1A2B:0000 1A2B:1000 xyz\r", {"1A2B:0000", "1A2B:1000", "xyz"}},
        {"\"unclosed tail", {"unclosed tail"}},
    };
    for (const Case& c : cases) EXPECT_EQ(pc::split_command_tail(c.tail), c.args) << c.tail;

    char a[] = "plain", b[] = "with space", c[] = "";
    char* args[] = {a, b, c};
    std::string joined = pc::join_command_tail(3, args);
    // The empty argument needs its quotes, or splitting the text again would lose it.
    EXPECT_EQ(joined, "plain \"with space\" \"\"");
    EXPECT_EQ(pc::split_command_tail(joined.c_str()), (std::vector<std::string>{"plain", "with space", ""}));
}

TEST_F(ProgramTest, ChildSeesItsPathArgumentsAndTheParentsMemory)
{
    uint16_t seg;
    // 0x20 paragraphs are 512 bytes, ample for the text the child writes back.
    ASSERT_EQ(dos::mem_alloc(0x20, &seg, nullptr), 0);
    char tail[100];
    snprintf(tail, sizeof tail, "ARGS %04X \"two words\" last", seg);
    int status = -1;
    ASSERT_EQ(dos::exec_program("Z:\\PCTEST.EXE", tail, &status), 0);
    // ARGS returns its argc: the path, ARGS, the segment, "two words" and last make 5.
    EXPECT_EQ(status, 5);
    char expected[100];
    snprintf(expected, sizeof expected, "Z:\\PCTEST.EXE|ARGS|%04X|two words|last", seg);
    EXPECT_STREQ(reinterpret_cast<char*>(dos::far_ptr(seg, 0)), expected);
    EXPECT_EQ(m->program_count, 1);
}

TEST_F(ProgramTest, ProgramsAreFoundInTheCurrentDirectoryThenAlongPath)
{
    char path[80];
    // Z:\ is on the default PATH; the name needs no extension.
    ASSERT_EQ(dos::find_program("pctest", path), 0);
    EXPECT_STREQ(path, "Z:\\PCTEST.EXE");
    // A name with an extension is searched for as it stands; PCTEST.EXE does not stand in for it.
    EXPECT_EQ(dos::find_program("PCTEST.COM", path), 2);
    // A program in the current directory wins over PATH.
    std::filesystem::copy_file(PCTEST_DIR "/PCTEST.EXE", c_dir / "PCTEST.EXE");
    ASSERT_EQ(dos::find_program("PCTEST", path), 0);
    EXPECT_STREQ(path, "C:\\PCTEST.EXE");
    // With PATH gone only the current directory counts; a path is taken as given.
    std::filesystem::remove(c_dir / "PCTEST.EXE");
    // A null value removes the variable.
    ASSERT_EQ(dos::set_env("PATH", nullptr), 0);
    EXPECT_EQ(dos::find_program("PCTEST", path), 2);
    // Even with a drive and directory given, the missing .EXE is still supplied.
    EXPECT_EQ(dos::find_program("Z:\\PCTEST", path), 0);
    EXPECT_STREQ(path, "Z:\\PCTEST.EXE");
    int status;
    EXPECT_EQ(dos::exec_program("PCTEST", "STATUS 3", &status), 2);
}

TEST_F(ProgramTest, ExitStatusCrashAndErrors)
{
    struct Case {
        const char* tail;
        int status;
    };
    // A child ended by a signal is reported as 255, just like STATUS 255, so only the message on
    // stderr tells the two apart.
    const Case cases[] = {{"STATUS 0", 0}, {"STATUS 42", 42}, {"STATUS 255", 255}, {"CRASH", 255}};
    for (const Case& c : cases) {
        int status = -1;
        testing::internal::CaptureStderr();
        ASSERT_EQ(dos::exec_program("PCTEST", c.tail, &status), 0);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, c.status) << c.tail;
        // Compares two truth values: "crashed" must appear for CRASH and must be absent for the
        // others.
        EXPECT_EQ(err.find("crashed") != std::string::npos, strcmp(c.tail, "CRASH") == 0) << err;
    }
    int status;
    EXPECT_EQ(dos::exec_program("NOSUCH", "", &status), 2);
    EXPECT_EQ(dos::exec_program("C:\\NODIR\\X.EXE", "", &status), 2);
    // The unnamed stream is closed at the end of this statement, so the file is complete before
    // exec looks at it.
    std::ofstream(c_dir / "DATA.EXE") << "not a program";
    EXPECT_EQ(dos::exec_program("C:\\DATA.EXE", "", &status), 11);
    EXPECT_EQ(dos::exec_program("PCTEST", std::string(127, 'x').c_str(), &status), 1);
    // With no memory left for the child's psp.
    uint16_t all, largest;
    // This call is meant to fail: it only puts the size of the largest block into largest, which
    // the next call takes whole.
    dos::mem_alloc(0xFFFF, &all, &largest);
    ASSERT_EQ(dos::mem_alloc(largest, &all, nullptr), 0);
    EXPECT_EQ(dos::exec_program("PCTEST", "STATUS 0", &status), 8);
    EXPECT_EQ(m->program_count, 1);
    EXPECT_EQ(dos::mem_free(all), 0);
    // The same command works once the block is free, so the refusal came from the lack of memory
    // and left no lasting harm.
    EXPECT_EQ(dos::exec_program("PCTEST", "STATUS 0", &status), 0);
}

TEST_F(ProgramTest, ChildrenGetACopyOfTheEnvironment)
{
    EXPECT_STREQ(dos::get_env("COMSPEC"), "Z:\\COMMAND.COM");
    EXPECT_STREQ(dos::get_env("path"), "Z:\\");
    EXPECT_STREQ(dos::get_env("PROMPT"), "$p$g");
    EXPECT_EQ(dos::get_env("NOSUCH"), nullptr);

    int status;
    ASSERT_EQ(dos::exec_program("PCTEST", "ENV KEVOTEST shown", &status), 0);
    // ENV answers 3 for a variable that is not there.
    EXPECT_EQ(status, 3);  // not set yet
    // Set in small letters and looked up by the child in capitals: the case of a name does not
    // matter.
    ASSERT_EQ(dos::set_env("kevotest", "shown"), 0);
    ASSERT_EQ(dos::exec_program("PCTEST", "ENV KEVOTEST shown", &status), 0);
    EXPECT_EQ(status, 0);
    ASSERT_EQ(dos::set_env("KEVOTEST", "changed"), 0);
    ASSERT_EQ(dos::exec_program("PCTEST", "ENV KEVOTEST changed", &status), 0);
    EXPECT_EQ(status, 0);
    // An empty value removes the entry, too.
    ASSERT_EQ(dos::set_env("KEVOTEST", ""), 0);
    EXPECT_EQ(dos::get_env("KEVOTEST"), nullptr);
    EXPECT_STREQ(dos::get_env("PROMPT"), "$p$g");  // its neighbours survive

    // A full environment refuses a new entry and keeps the old ones.
    std::string big(300, 'v');
    int added = 0;
    while (dos::set_env(("V" + std::to_string(added)).c_str(), big.c_str()) == 0) added++;
    EXPECT_GE(added, 2);
    EXPECT_EQ(dos::set_env("MORE", big.c_str()), 8);
    EXPECT_EQ(dos::get_env("MORE"), nullptr);
    EXPECT_EQ(dos::get_env(("V" + std::to_string(added - 1)).c_str()), big);
    EXPECT_STREQ(dos::get_env("COMSPEC"), "Z:\\COMMAND.COM");
    // Replacing an entry with a shorter value always fits.
    ASSERT_EQ(dos::set_env("V0", "short"), 0);
    EXPECT_STREQ(dos::get_env("V0"), "short");
    // The equals sign separates name and value in an entry, so a name cannot contain one.
    EXPECT_EQ(dos::set_env("BAD=NAME", "x"), 1);
}

TEST_F(ProgramTest, AChildsMemoryIsGivenBackHoweverItEnds)
{
    uint32_t before = dos::mem_total_free();
    for (const char* tail : {"HOLD 4096 exit", "HOLD 4096 return"}) {
        int status = -1;
        ASSERT_EQ(dos::exec_program("PCTEST", tail, &status), 0);
        EXPECT_EQ(status, 0) << tail;
        EXPECT_EQ(dos::mem_total_free(), before) << tail;
        // Total and largest must both equal the old figure: a block given back but not joined
        // would leave the total right and the largest too small.
        EXPECT_EQ(dos::mem_largest_free(), before) << tail;
    }
}

TEST(ProgramOutsideMachine, SaysHowToStartItAndEndsWithTwo)
{
    std::vector<std::string> vars;
    // Variables that begin with DOSPC_ are left out, so the program starts as it would from an
    // ordinary shell.
    for (char** e = environ; *e; e++)
        if (strncmp(*e, "DOSPC_", 6) != 0) vars.push_back(*e);
    std::vector<char*> envp;
    // The pointers lead into the strings of vars, so vars must be complete by now and stay
    // unchanged until the spawn.
    for (std::string& v : vars) envp.push_back(v.data());
    envp.push_back(nullptr);
    int pipe_fds[2];
    ASSERT_EQ(pipe(pipe_fds), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's stderr becomes the write end of the pipe.
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 2);
    char program[] = PCTEST_DIR "/PCTEST.EXE";
    char* argv[] = {program, nullptr};
    pid_t pid;
    int spawned = posix_spawn(&pid, program, &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ASSERT_EQ(spawned, 0);
    // While this end stays open here, read would never report the end of the data and the loop
    // below would hang.
    close(pipe_fds[1]);
    std::string out;
    char buf[256];
    ssize_t n;
    while ((n = read(pipe_fds[0], buf, sizeof buf)) > 0) out.append(buf, size_t(n));
    close(pipe_fds[0]);
    int status;
    // Waiting comes after the reading: a child blocked on a full pipe could not end.
    waitpid(pid, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_EQ(out, "This is a DOS program: start it with dospc (for example: dospc Z:\\KEVO.EXE)\n");
}
