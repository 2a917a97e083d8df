#pragma once
// The door from the article list to the moderator's sanction tool: the
// authors of the marked articles are handed over one by one, then the tool
// asks the moderator to confirm; when the board session ends, the tool's
// session goes with it. No tool is installed until one exists: Current()
// is then null and the moderator's step does nothing.
class BoardModerator {
 public:
  BoardModerator() = default;
  virtual ~BoardModerator();
  BoardModerator(const BoardModerator&) = delete;
  BoardModerator& operator=(const BoardModerator&) = delete;

  // The installed tool, or null.
  static BoardModerator* Current();
  // Null uninstalls; uninstalling a tool that is not the installed one
  // changes nothing.
  static void Install(BoardModerator* moderator);
  static void Uninstall(BoardModerator* moderator);

  // Queues a sanction of the author (the tool's session is made on the
  // first one).
  virtual void AddUser(const char* name) = 0;
  // Opens the tool's confirmation of the queued users.
  virtual void Notify() = 0;
  // The board session ends: the tool's session, when one exists, goes.
  virtual void Close() = 0;
};
