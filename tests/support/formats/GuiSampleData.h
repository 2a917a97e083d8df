#pragma once
#include <string>
#include <vector>

#include "core/Geometry.h"
#include "support/formats/ArchiveWriter.h"

// The interface pictures and layout files of the sample data set, the share
// of the pane toolkit and the screens built on it. Entries by archive file
// name ("advg.dat", "Qorvin.dat", ...); one function writes each entry.
namespace gui_sample {

std::vector<qvfmt::ArchiveEntry> Entries(const std::string& archive);

// The three 32 x 32 cursor shapes (arrow, busy, locked), hot spot at row 7,
// column 12.
std::vector<uint8_t> MouseShapes();

// Layout files.
std::string ScrollLayout();  // "lscroll.txt"
std::string BackLayout();    // "lback.txt"
std::string StatusLayout();  // "lstat.txt"
std::string QuantityLayout();  // "lshop1.txt": the quantity dialog
std::string NpcTextLayout();   // "lmerc.txt": the self-drawn NPC and message dialogs
std::string NpcListLayout();   // "lmerd.txt": the one-picture NPC list dialog
std::string MessageLayout();   // "lmsg.txt": the page dialogs
std::string PopupLayout();     // "lpopup.txt": the character popup menu
std::string MapProgressLayout();  // "lzymmap.txt": the map download's progress picture
std::string EmoticonLayout();     // "lemot.txt": the emoticon window
std::string UsersLoadLayout();    // "lzymusr.txt": the users list's loading gauge
std::string TerminalLayout();     // "lterm.txt": the start terminal
std::string MenuLayout();         // "lmain.txt": the main menu's places
std::string MenuButtonLayout();   // "lmain_av.txt": the main menu's buttons
std::string TermsLayout();        // "lagre.txt": the terms dialog
std::string TerminalSetupLayout();  // "ltermset.txt": the terminal's set-up dialog
std::string ServerLayout();         // "lsvr.txt": the framed server selection
std::string ServerFramelessLayout();  // a "lsvr.txt" without background: the growing picture
std::string GatewayServerLayout();  // "lsvrb.txt": the gateway's server selection
std::string CreateUserLayout();     // "lcre_av.txt": character creation
std::string LoginLayout();          // "llogin.txt": the log-in dialog
std::string ChangePasswordLayout();  // "lpasswd.txt": the change-password dialog
std::string BirthdateLayout();       // "lpasswd1.txt": the birth-date dialog
std::string BookLayout();           // "lssbook.txt": the spell and skill books
std::string OptionsLayout();        // "lopt.txt": the options menu
// "lequip.txt": the equipment window; by default without the family list
// button (the sample set has it) and with the figure and the emoticon.
std::string EquipLayout(bool familyButton = false, bool figureAndEmoticon = true);
std::string GoldLayout();           // "lmoney.txt": the gold dialogs
std::string MacroLayout();          // "lmacro.txt": the macro dialog
std::string SettingsLayout();       // "lset.txt": the game settings dialog
std::string FriendLayout();         // "lfriend.txt": the friend list dialog
std::string GroupViewLayout();      // "lbgrp.txt": the group window
// "lfamily.txt": the family list with rows "Text0" to "Text<rows - 1>".
std::string FamilyListLayout(int rows = 20);

// Pictures ("advg.dat" unless noted).
std::vector<uint8_t> DialogFrame();       // "DlgFrame.epf": eight 16 x 16 pieces
std::vector<uint8_t> DialogBackground();  // "DlgBack.epf"
std::vector<uint8_t> PopupBackground();   // kPopupImage
// The two near-black greys "DlgBack.epf" weaves: the back of every dialog
// without a picture of its own, under light labels.
constexpr uint8_t kDialogWeaveDark = 2, kDialogWeaveLight = 4;
std::vector<uint8_t> ScrollBarPieces();   // "scroll.epf": the ten scroll-bar pieces
std::vector<uint8_t> StandardButtons();   // "butt001.epf": 14 buttons x 3 looks
std::vector<uint8_t> BottomBar();         // "lback01.epf"
std::vector<uint8_t> WindowButtons();     // "winbtn.epf"
std::vector<uint8_t> Emoticons();         // "emoticon.epf"
std::vector<uint8_t> EmoticonBackground();  // "emotdlg.epf": the window with the faces
std::vector<uint8_t> BottomButtons();     // "botbtn.epf"
std::vector<uint8_t> BarButtons();        // "barbtn.epf": help, town map, group, expand
std::vector<uint8_t> InventoryBackground(bool expanded);  // "invback.epf", "invbackx.epf"
std::vector<uint8_t> Separator();         // "separ.epf"
// "orb001.epf" (HP), "orb002.epf" (MP): frames 0 (full) to kOrbLastFrame.
constexpr int kOrbLastFrame = 20;
std::vector<uint8_t> Orb(bool mana);
std::vector<uint8_t> HourClock();         // "Clock01.epf" of the main archive: 12 frames
// "zymclk.epf" of "setoa.dat": the wait clock, kWaitClockFrames frames of
// kWaitClockSize square, a dial whose hand turns by an eighth each frame
// (frame 0 points up, then clockwise).
constexpr int kWaitClockFrames = 8;
constexpr int kWaitClockSize = 32;
std::vector<uint8_t> WaitClock();
std::vector<uint8_t> PanelButtons();      // "panbtn.epf": five buttons x 3 looks
std::vector<uint8_t> Ping();              // "ping.epf"
std::vector<uint8_t> Portrait();          // "portrait.epf"
// The sample adventure folder's "portrait.epf" (the 2,844-byte picture form,
// 48 wide, 56 high) and "profile.txt".
std::vector<uint8_t> PlayerPortrait();
std::string PlayerProfile();
std::vector<uint8_t> StatusPanel();       // "status.epf": the panel and its extra page
std::vector<uint8_t> LevelUp();           // "lvlup.epf"
std::vector<uint8_t> WideButton(int width);  // "btn220.epf" (220), "buttonex.epf" (300)
std::vector<uint8_t> NoBackground();         // "noback.epf" of the main archive
std::vector<uint8_t> WoodBackground();       // "woodbk.epf" of the main archive
std::vector<uint8_t> NpcDialogPieces();      // "npcdlg.epf": top, middle row, bottom; the page dialog's three
std::vector<uint8_t> NpcListBack();          // "npclist.epf": the list dialog's picture
std::vector<uint8_t> NpcPageNumbers();       // "npcpage.epf": the list dialog's page numbers 1-15
std::vector<uint8_t> NewIdButton();          // "newidbtn.epf": the portal dialog's "New ID", normal and pressed
std::vector<uint8_t> Animation();         // "anim01.epf" of the main archive: 5 frames
// "mapprog.epf": the progress picture's background, then the bar's head,
// body and tail.
std::vector<uint8_t> MapProgressPieces();
// "lzymusr.epf": the users gauge's background, then the bar's head, body and
// tail.
std::vector<uint8_t> UsersLoadPieces();
std::vector<uint8_t> GoldPurse();  // kGoldImage: the gold dialogs' coin purse
std::vector<uint8_t> SpelledStrip();  // "spelled.epf": the active spell strip's background
// "ssbook.epf": the books' parchment top (icon well, name and level lines),
// one ruled middle row per cast line and the bottom under OK and Cancel.
std::vector<uint8_t> BookPieces();
// "lopt.epf": the options menu's background, its five buttons (Close,
// Friends, Macro, Setting, Exit; normal and pressed) and the slider knob.
std::vector<uint8_t> OptionsPictures();
// The options menu's dialogs: "lmacro.epf", "lset.epf" and "lfriend.epf",
// each the dialog's background (title, numbered wells for its lines or
// rows) and then its buttons, normal and pressed (OK, and Cancel but for
// the settings).
std::vector<uint8_t> MacroPictures();
std::vector<uint8_t> SettingsPictures();
std::vector<uint8_t> FriendPictures();
// The equipment window's pictures: "equipbk.epf" the window, "equipslt.epf"
// the fourteen empty slots (wire order), "equipbtn.epf" the group button's
// two pairs (GROUPBTN "Solo", GROUPBTN2 "Group"), then the deeds and family
// buttons, "nation.epf" kNationFlags flags, "equipemo.epf" the eight
// emoticon faces.
std::vector<uint8_t> EquipBackground();
std::vector<uint8_t> EquipSlots();
std::vector<uint8_t> EquipButtons();
std::vector<uint8_t> NationFlags();
std::vector<uint8_t> EquipEmoticons();
// "help.epf": the key help dialog's framed page (kHelpPage), a title band,
// a sunken well behind the scrolling text and a ledge under the close
// button.
constexpr Rect kHelpPage{0, 0, 418, 451};
std::vector<uint8_t> HelpPage();
// The group flap of the main archive: "equip03.epf" open (150 x 294),
// "equip02.epf" folded (84 x 294).
std::vector<uint8_t> GroupFlap(bool open);
// "mail.epf": the bottom bar's notice, a letter (frame 0) and a parcel
// (frame 1), each kParcelIconWidth x kParcelIconHeight.
constexpr int kParcelIconWidth = 22;
constexpr int kParcelIconHeight = 14;
std::vector<uint8_t> ParcelIcons();
// Recorded raw payloads for the container window: the opening mark of a
// container of kContainerSlots cells, then three item marks.
constexpr int kContainerSlots = 5;
std::vector<std::vector<uint8_t>> ContainerPackets();
// A status payload (parts 0x04 and 0x01) announcing both a parcel and mail.
std::vector<uint8_t> ParcelStatusPacket();

// The start screens' pictures.
std::vector<uint8_t> TerminalBackground();   // "ltermbk.epf"
std::vector<uint8_t> TerminalButtons();      // "ltermbtn.epf": Setup, Connect, Exit x 2 looks
std::vector<uint8_t> MenuBackground();       // "lmainbk.epf"
std::vector<uint8_t> MenuButtons();          // "lmainbtn.epf": four buttons x 2 looks
std::vector<uint8_t> MenuExtraBackground();  // "zymbk00.epf" of "setoa.dat"
std::vector<uint8_t> TermsBackground();      // "lagre.epf"
std::vector<uint8_t> TerminalSetupBackground();  // "ltset.epf"
// "ltsetbtn.epf": OK, Lan, Modem, Port, Speed, then the entries 1 to 4,
// two looks each.
std::vector<uint8_t> TerminalSetupButtons();
std::vector<uint8_t> ServerBackground(int height);  // "lsvr.epf", "lsvrb.epf"
std::vector<uint8_t> ServerButtons();      // "lsvrbtn.epf": Up, Down x 2 looks
// "lsvrpc.epf": the growing picture's top, middle row and bottom.
std::vector<uint8_t> ServerPictureParts();
std::vector<uint8_t> TerminalCorner();       // "addimg.pcx" of "national.dat"
std::vector<uint8_t> CreateUserBackground();  // "lcrebk.epf"
// "lcresex.epf": Male and Female, three looks each (normal, pointer over,
// pressed).
std::vector<uint8_t> CreateUserSexButtons();
// "lcrebtn.epf": the arrows of angle, hair and colour, two looks each, then
// OK (three looks: normal, pressed, disabled) and Cancel (two).
std::vector<uint8_t> CreateUserButtons();
std::string VersionFile();                   // "Version.nfo" of "adv.dat"
std::string Announcement();                  // "announce.txt" of "adv.dat"

// The emoticon window: its size (the "EmoticonDialog" frame of "lback.txt"),
// the first face, the step from face to face and the caption, in its own
// coordinates.
constexpr Rect kEmoticonWindow{0, 0, 80, 164};
constexpr Rect kEmoticonFirst{28, 2, 48, 22};
constexpr int kEmoticonStep = 20;
constexpr Rect kEmoticonCaption{56, 4, 72, 160};
inline constexpr const char* kEmoticonBackImage = "emotdlg.epf";

// The options menu, in its own coordinates: its size, the knob at level 0
// of the effects slider (the "Tick"), the knobs' travel, the music slider
// kOptionsMusicDrop lower, and the buttons CLOSE, Friends, Macro, Setting
// and ExitGame.
inline constexpr const char* kOptionsImage = "lopt.epf";
// The menu is wide enough that an alert centred on it stays on the screen.
constexpr int kOptionsWidth = 250;
constexpr int kOptionsHeight = 250;
constexpr Rect kOptionsTick{46, 20, 60, 30};
constexpr int kOptionsTravel = 200;
constexpr int kOptionsMusicDrop = 42;
constexpr Rect kOptionsButtons[5] = {
    {204, 90, 224, 160}, {116, 30, 136, 110}, {116, 140, 136, 220}, {146, 30, 166, 110}, {146, 140, 166, 220}};
// The options menu's dialogs, in their own coordinates: the size, the
// buttons, the first line (or row) and the step from line to line (an
// edit line is 16 high: the 12-pixel text and the editor's inset). The
// macro and settings texts are drawn in colour kDialogTextColour, the
// friends' in 20 (the left column's fixed colour), all on colour 255
// (none).
inline constexpr const char* kMacroImage = "lmacro.epf";
inline constexpr const char* kSettingsImage = "lset.epf";
inline constexpr const char* kFriendImage = "lfriend.epf";
constexpr int kDialogTextColour = 30;  // light, on the dark wells
constexpr int kDialogLineStep = 22;
constexpr int kMacroWidth = 300;
constexpr int kMacroHeight = 290;
constexpr Rect kMacroOk{256, 70, 276, 140};
constexpr Rect kMacroCancel{256, 160, 276, 230};
constexpr Rect kMacroFirstLine{32, 40, 48, 286};
constexpr int kSettingsWidth = 300;
constexpr int kSettingsHeight = 290;
constexpr Rect kSettingsOk{256, 120, 276, 180};
constexpr Rect kSettingsFirstButton{32, 14, 48, 30};
constexpr Rect kSettingsFirstText{34, 38, 46, 286};
constexpr int kFriendWidth = 440;
constexpr int kFriendHeight = 290;
constexpr Rect kFriendOk{256, 140, 276, 210};
constexpr Rect kFriendCancel{256, 230, 276, 300};
constexpr Rect kFriendFirstLeft{32, 34, 48, 210};
constexpr Rect kFriendFirstRight{32, 254, 48, 430};
// The equipment window, in its own coordinates: the frame, the fourteen
// slots in wire order (WEAPON ... CAPE), the name line, the nation flag, the
// figure, the emoticon and its description (whose left edge the window moves
// to 2 past the emoticon), the title, class, clan and clan title texts, and
// the group, deeds, family and close buttons.
constexpr Rect kEquipWindow{0, 0, 326, 300};
constexpr Rect kEquipSlots[14] = {{168, 14, 204, 50},  {88, 250, 124, 286},  {168, 250, 204, 286}, {48, 14, 84, 50},
                                  {88, 14, 124, 50},   {128, 14, 164, 50},   {208, 14, 244, 50},   {208, 250, 244, 286},
                                  {248, 14, 284, 50},  {248, 250, 284, 286}, {128, 250, 164, 286}, {170, 100, 206, 136},
                                  {170, 164, 206, 200}, {48, 250, 84, 286}};
constexpr int kEquipSlotPicture = 34;
constexpr Rect kEquipName{24, 90, 36, 210};
constexpr Rect kEquipFlag{20, 14, 38, 44};
constexpr int kNationFlags = 4;
constexpr Rect kEquipFigure{48, 95, 132, 205};
constexpr Rect kEquipEmoticon{138, 100, 158, 120};
constexpr Rect kEquipState{142, 110, 154, 205};
constexpr int kEquipHighestEmoticon = 7;
constexpr Rect kEquipTexts[4] = {{216, 100, 228, 244}, {232, 100, 244, 244}, {248, 100, 260, 244}, {264, 100, 276, 244}};
constexpr Rect kEquipGroup{292, 14, 312, 74};
constexpr Rect kEquipDeeds{292, 84, 312, 144};
constexpr Rect kEquipFamily{292, 154, 312, 214};
constexpr Rect kEquipClose{292, 226, 312, 286};

// The group window, in its own coordinates: its size, name slot 0, the
// button of slot 0, the steps to the second and third columns and to the
// next row, OK, and the pens of members and of the leader. "lbgrp.epf"
// holds the window (frame 0) and the member button's three looks.
inline constexpr const char* kGroupViewImage = "lbgrp.epf";
constexpr Rect kGroupViewWindow{0, 0, 170, 380};
constexpr Rect kGroupViewFirstName{30, 10, 44, 94};
constexpr Rect kGroupViewFirstButton{29, 98, 45, 124};
constexpr int kGroupViewColumnStep = 124;
constexpr int kGroupViewRowStep = 22;
constexpr Rect kGroupViewOk{140, 160, 160, 220};
constexpr int kGroupViewMemberPen = 26;
constexpr int kGroupViewLeaderPen = 152;
// The family list, in its own coordinates: its size, the own name and the
// family text boxes, row r's field (two columns of kFamilyRowsPerColumn)
// and OK. "lfamily.epf" is the window.
inline constexpr const char* kFamilyImage = "lfamily.epf";
constexpr Rect kFamilyWindow{0, 0, 300, 400};
constexpr Rect kFamilySelf{24, 20, 38, 190};
constexpr Rect kFamilyText{24, 210, 38, 380};
constexpr int kFamilyRowsPerColumn = 10;
constexpr Rect FamilyRow(int r) {
  return Rect{52 + (r % kFamilyRowsPerColumn) * 22, 20 + (r / kFamilyRowsPerColumn) * 190,
              52 + (r % kFamilyRowsPerColumn) * 22 + 18, 20 + (r / kFamilyRowsPerColumn) * 190 + 180};
}
constexpr Rect kFamilyOk{272, 170, 292, 230};
std::vector<uint8_t> GroupViewPictures();
std::vector<uint8_t> FamilyListBackground();

// The start screens' places.
constexpr Rect kTerminalSetup{8, 8, 32, 88};
constexpr Rect kTerminalConnect{8, 96, 32, 176};
constexpr Rect kTerminalExit{8, 184, 32, 264};
constexpr Rect kTerminalMain{40, 8, 440, 632};
constexpr Rect kMenuButtons[4] = {
    {240, 250, 272, 390}, {280, 250, 312, 390}, {320, 250, 352, 390}, {360, 250, 392, 390}};
constexpr Rect kMenuVersion{448, 500, 460, 628};
constexpr Rect kTermsFrame{0, 0, 420, 450};
// The announcement's text and its note line, in the frame's coordinates.
constexpr Rect kTermsText{40, 20, 370, 430};
constexpr Rect kTermsNote{14, 20, 30, 430};
constexpr Rect kTermsOk{384, 140, 404, 200};
constexpr Rect kTermsCancel{384, 250, 404, 310};
// The account dialogs, in their own coordinates (moved by "LoginBound"):
// the fields one row of kAccountRow apart from kAccountFirstField, the
// buttons kAccountButtonsBelow under the last field.
constexpr int kAccountWidth = 220;
constexpr int kAccountRow = 26;
constexpr Rect kAccountFirstField{36, 100, 52, 204};
constexpr int kAccountButtonsBelow = 16;
// The set-up dialog, in its own coordinates (the frame is centred).
constexpr Rect kTerminalSetupFrame{0, 0, 260, 360};
constexpr Rect kTerminalSetupOk{224, 150, 248, 210};
constexpr Rect kTerminalSetupLan{20, 20, 44, 80};
constexpr Rect kTerminalSetupModem{20, 90, 44, 150};
constexpr Rect kTerminalSetupPort{56, 20, 80, 80};
constexpr Rect kTerminalSetupPortText{60, 90, 76, 230};
constexpr Rect kTerminalSetupSpeed{90, 20, 114, 80};
constexpr Rect kTerminalSetupSpeedText{94, 90, 110, 230};
// Entry n (0-based): the button, the name and the number field one row of
// kTerminalSetupRow lower per entry.
constexpr int kTerminalSetupRow = 24;
constexpr Rect kTerminalSetupTel{124, 20, 144, 50};
constexpr Rect kTerminalSetupTelText{126, 60, 142, 190};
constexpr Rect kTerminalSetupTelNum{126, 200, 142, 340};

// The server selection: rows kServerRowStep apart from kServerFirstRow;
// the growing picture's top holds the five rows, each middle piece one.
constexpr Rect kServerFirstRow{40, 20, 56, 220};
constexpr int kServerRowStep = 20;
constexpr int kServerTopHeight = 150;
constexpr int kServerBottomHeight = 30;
constexpr int kServerWidth = 240;
constexpr Rect kServerUp{160, 30, 184, 90};

// Character creation, full screen: the name field, the figure's box, the
// sex buttons, and the arrows AngleLeft, AngleRight, HairLeft, HairRight,
// ColorLeft, ColorRight, then OK and Cancel.
constexpr Rect kCreateName{150, 300, 170, 460};
constexpr Rect kCreateHuman{200, 120, 284, 230};
constexpr Rect kCreateMale{196, 300, 224, 380};
constexpr Rect kCreateFemale{196, 390, 224, 470};
constexpr Rect kCreateButtons[8] = {{300, 120, 324, 150}, {300, 200, 324, 230}, {250, 300, 274, 330},
                                    {250, 440, 274, 470}, {290, 300, 314, 330}, {290, 440, 314, 470},
                                    {380, 230, 404, 310}, {380, 330, 404, 410}};
constexpr Rect kServerDown{160, 150, 184, 210};

// Names the layouts and pictures use.
constexpr const char* kMapProgressImage = "mapprog.epf";
// The progress picture: a kMapProgressWidth x kMapProgressHeight panel
// whose bar runs through kMapProgressBar, its head and tail
// kMapProgressCap wide.
constexpr int kMapProgressWidth = 240;
constexpr int kMapProgressHeight = 60;
constexpr Rect kMapProgressBar{36, 12, 48, 228};
constexpr int kMapProgressCap = 8;
// The link-quality icons of "ping.epf": kPingSize square, bar b (0 to 2,
// lit in icon b + 1 and above) at PingBar(b); placed at kPingRect of the
// bottom bar.
constexpr int kPingSize = 32;
constexpr Rect kPingRect{398, 604, 398 + kPingSize, 604 + kPingSize};
constexpr Rect PingBar(int b) { return Rect{20 - 6 * b, 6 + 8 * b, 27, 12 + 8 * b}; }
// The users gauge (and the server move's progress bar): a kUsersLoadWidth
// x kUsersLoadHeight panel whose bar runs through kUsersLoadBar, its head
// and tail kUsersLoadCap wide.
constexpr const char* kUsersLoadImage = "lzymusr.epf";
constexpr int kUsersLoadWidth = 200;
constexpr int kUsersLoadHeight = 48;
constexpr Rect kUsersLoadBar{28, 12, 38, 188};
constexpr int kUsersLoadCap = 6;
// The active spell strip's background: ten 23-pixel bands.
constexpr int kSpelledWidth = 22;
constexpr int kSpelledHeight = 232;
// The game screen's strip below the map (y 310 to 480): the HP column on
// the left, the MP column on the right, and between them the message box,
// the separator bar below it, the page area ("Status", "Inventory",
// "Chatting") and the chat lines' well; the page and bottom buttons run
// along the bottom edge. The message box and the bar are "SeparatorInit"
// and "Separator" of "lback.txt"; dragged, the box reaches
// kSeparatorLowest.
constexpr Rect kSeparatorInit{316, 88, 330, 530};
constexpr int kSeparatorBar = 6;
constexpr int kSeparatorLowest = 444;
constexpr Rect kPageArea{kSeparatorInit.bottom + kSeparatorBar - 2, 88, 444, 530};
constexpr Rect kChatLineWell{443, 90, 457, 528};
constexpr const char* kScrollImage = "scroll.epf";
constexpr const char* kAnimationImage = "anim01.epf";
constexpr int kScrollPieceSize = 14;
constexpr int kButtonWidth = 60;
constexpr int kButtonHeight = 20;
// The NPC dialogs' pictures: the stacked dialog is kNpcWidth wide, its top
// kNpcTopHeight, each row kNpcRowHeight and its bottom kNpcBottomHeight
// high; the list dialog is kNpcListWidth x kNpcListHeight (wide and high
// enough for the face menu's rows: a label between two buttons 200 pixels
// in from either side, the first row below the figure), its list place six
// rows of 32 pixels high and wide enough for the goods' price column, with
// a row of 15 page buttons (kNpcPageButton and every kNpcPageStep to the
// right) below it.
constexpr int kNpcWidth = 450;
constexpr int kNpcTopHeight = 96;
constexpr int kNpcRowHeight = 24;
constexpr int kNpcBottomHeight = 44;
// The NPC dialog's text place in its top picture ("Description", drawn in
// colour 20 on the well's dark face), and an answer button's place in a
// middle row (a text question's prompt, colour 255, and input line lie
// there too). The answer's place is as wide as the wide button picture
// ("buttonex.epf", kNpcAnswerWidth) its button draws, so that the picture
// fills the row's groove.
constexpr Rect kNpcDescription{10, 124, 86, 292};
constexpr int kNpcAnswerWidth = 300;
constexpr Rect kNpcAnswer{2, 20, 22, 20 + kNpcAnswerWidth};
constexpr int kNpcListWidth = 600;
constexpr int kNpcListHeight = 380;
constexpr Rect kNpcPageButton{296, 11, 312, 29};
constexpr int kNpcPageStep = 20;
// The page numbers' picture: frame 2(p - 1) shows page p raised, the next
// frame sunken.
inline constexpr const char* kNpcPageImage = "npcpage.epf";
// The framed page dialog has pieces of its own (frames 3 to 5 of the NPC
// dialog's picture): kMessageWidth wide, its top kMessageTopHeight, each
// middle kMessageRowHeight and its bottom kMessageBottomHeight high; the
// portrait stands on the plain face left of the text, in the box the
// dialog centres it in. Its text place is four lines (60 pixels) of 50
// characters: a story figure's page of up to three lines needs no middle
// piece, so the dialog, centred on the screen, ends above the frame below
// the map and the message line stays readable. The simple page dialog is
// the list dialog's picture.
constexpr int kMessageWidth = 450;
constexpr int kMessageTopHeight = 96;
constexpr int kMessageRowHeight = 24;
constexpr int kMessageBottomHeight = 44;
constexpr Rect kMessageText{20, 132, 80, 436};
constexpr int kMessageButtonTop = kMessageTopHeight + kMessageRowHeight + 12;
constexpr int kMessageButtonLefts[4] = {140, 210, 280, 350};
constexpr Rect kSimpleMessage{0, (640 - kNpcListWidth) / 2, kNpcListHeight, (640 + kNpcListWidth) / 2};
// The popup menu: kPopupWidth x kPopupHeight, the title box then three item
// boxes of kPopupBoxHeight with a gap of 2 between them.
inline constexpr const char* kPopupImage = "lpopup.epf";  // the menu's back, of its size
constexpr int kPopupWidth = 100;
constexpr int kPopupHeight = 76;
constexpr int kPopupBoxHeight = 16;
// The simple buttons, relative to the picture.
constexpr Rect kSimpleMessageButtons[3] = {{kNpcListHeight - 32, 20, kNpcListHeight - 12, 80},
                                           {kNpcListHeight - 32, 120, kNpcListHeight - 12, 180},
                                           {kNpcListHeight - 32, 230, kNpcListHeight - 12, 290}};
// The books: kBookWidth wide, the top kBookTopHeight, each cast-line row
// kBookRowHeight and the bottom kBookBottomHeight high. The icon, name and
// level places are in the top; the text place is in a row's own
// coordinates and OK and Cancel in the bottom's.
inline constexpr const char* kBookImage = "ssbook.epf";
constexpr int kBookWidth = 240;
constexpr int kBookTopHeight = 56;
constexpr int kBookRowHeight = 20;
constexpr int kBookBottomHeight = 40;
constexpr Rect kBookIcon{12, 12, 44, 44};
constexpr Rect kBookName{12, 56, 28, 228};
constexpr Rect kBookLevel{30, 56, 46, 228};
constexpr Rect kBookText{2, 30, 18, 226};
constexpr Rect kBookOk{10, 40, 30, 100};
constexpr Rect kBookCancel{10, 140, 30, 200};
// The books' page colour: a near-black under their light text.
constexpr uint8_t kBookPage = 3;
// The gold dialogs: the coin purse picture, and the places in it. The
// question runs from the purse to the frame, one row wide enough for its
// 22 characters.
inline constexpr const char* kGoldImage = "lmoney.epf";
constexpr int kGoldWidth = 200;
constexpr int kGoldHeight = 110;
constexpr Rect kGoldTitle{12, 52, 28, 194};
constexpr Rect kGoldText{40, 60, 56, 190};
constexpr Rect kGoldOk{76, 30, 96, 90};
constexpr Rect kGoldCancel{76, 110, 96, 170};

}  // namespace gui_sample
