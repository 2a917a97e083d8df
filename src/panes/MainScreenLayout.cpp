// Reads the game screen's layout files into the main screen record.
#include "panes/MainScreenLayout.h"

#include <algorithm>

#include "display/ImageLib.h"
#include "panes/GUI.h"
#include "panes/LayoutNames.h"

namespace {
// This is the one record that MainLayout returns and the loaders fill.
MainScreenLayout g_layout;

// For example, r at (110, 40) relative to a rectangle at (100, 30) becomes (10, 10), with the same
// size.
Rect Relative(const Rect& r, const Rect& to) {
  return Rect{r.top - to.top, r.left - to.left, r.bottom - to.top, r.right - to.left};
}

Rect Bounding(const Rect& a, const Rect& b) {
  return Rect{std::min(a.top, b.top), std::min(a.left, b.left), std::max(a.bottom, b.bottom),
              std::max(a.right, b.right)};
}

// The offsets come in as 64 bits, so callers' index-times-step products are formed without
// overflow before being narrowed to 32 bits.
Rect Moved(const Rect& r, int64_t dv, int64_t dh) {
  return Rect{static_cast<int32_t>(r.top + dv), static_cast<int32_t>(r.left + dh), static_cast<int32_t>(r.bottom + dv),
              static_cast<int32_t>(r.right + dh)};
}

// A control's rectangle and its normal and pressed pictures.
Rect Button(GUI& gui, const char* name, PixMap (&images)[2]) {
  Rect r;
  gui.GetControlRect(&r, name);
  // The two pictures are loaded with no name right after the lookup of that control, the same
  // order FindControl is followed by elsewhere in this file, so GetControlRect must come first.
  gui.LoadControlImage(0, &images[0], nullptr);
  gui.LoadControlImage(1, &images[1], nullptr);
  return r;
}

Rect ControlRect(GUI& gui, const char* name) {
  Rect r;
  gui.GetControlRect(&r, name);
  return r;
}

int32_t PictureWidth(const PixMap& m) { return m.bounds.right - m.bounds.left; }
int32_t PictureHeight(const PixMap& m) { return m.bounds.bottom - m.bounds.top; }

// The rectangle is resized to the state-0 picture, keeping its bottom-left corner. For example,
// {100, 10, 160, 70} with a 40-wide, 50-high picture becomes {110, 10, 160, 50}. The frame numbers
// of the two states go into frames.
void LoadOrb(GUI& gui, const char* name, Rect* rect, std::string* imageName, int32_t (&frames)[2]) {
  gui.GetControlRect(rect, name);
  gui.GetControlImageName(0, imageName, &frames[0], nullptr);
  gui.GetControlImageName(1, imageName, &frames[1], nullptr);
  PixMap work;
  gui.LoadControlImage(0, &work, nullptr);
  // The orb keeps its bottom-left corner.
  rect->right = rect->left + PictureWidth(work);
  rect->top = rect->bottom - PictureHeight(work);
}

// Five buttons are laid out from two controls. InventoryTop gives the first button and, for each
// of three image kinds, the first frame. InventoryBottom gives the step for both. Tops at left 10
// and 50 place the buttons at 10, 50, 90, 130 and 170; frames 10 and 12 give 10, 12, 14, 16 and
// 18. An image kind missing on the top control is skipped for all five buttons.
void LoadPanelButtons(GUI& gui, MainScreenLayout& L) {
  const Rect t = ControlRect(gui, "InventoryTop");
  bool found[3];
  int64_t a[3] = {0, 0, 0}, b[3] = {0, 0, 0};
  for (int k = 0; k < 3; ++k) {
    found[k] = gui.GetImageName(k, nullptr);
    a[k] = GUI::ImageFrame;
  }
  const Rect bottom = ControlRect(gui, "InventoryBottom");
  for (int k = 0; k < 3; ++k) {
    if (!found[k]) continue;
    gui.GetImageName(k, nullptr);
    b[k] = GUI::ImageFrame;
  }
  // The file name is the one left by the last GetImageName call above.
  const std::string file = GUI::ImageName;
  for (int i = 0; i < 5; ++i) {
    L.panelButtonRects[i] = Moved(t, int64_t{i} * (bottom.top - t.top), int64_t{i} * (bottom.left - t.left));
    L.panelButtonRowRect = i == 0 ? L.panelButtonRects[0] : Bounding(L.panelButtonRowRect, L.panelButtonRects[i]);
    for (int k = 0; k < 3; ++k)
      if (found[k]) GUI::LoadGuiFrame(file.c_str(), a[k] + i * (b[k] - a[k]), &L.panelButtonImages[k][i]);
  }
}

// Eight emoticons come from one file. f[0] starts the normal frames and f[1] the pressed ones, and
// both step by f[2] - f[0]. For example, 0, 1 and 2 give normal frames 0, 2, 4 … and pressed
// frames 1, 3, 5 ….
void LoadEmoticons(GUI& gui, MainScreenLayout& L, Rect* emoticon) {
  gui.GetControlRect(&L.emoticonDialogRect, "EmoticonDialog");
  gui.GetControlRect(emoticon, "Emoticon");
  int64_t f[3];
  for (int k = 0; k < 3; ++k) {
    gui.GetImageName(k, nullptr);
    f[k] = GUI::ImageFrame;
  }
  const std::string file = GUI::ImageName;
  for (int i = 0; i < 8; ++i) {
    GUI::LoadGuiFrame(file.c_str(), f[0] + i * (f[2] - f[0]), &L.emoticonImages[i]);
    GUI::LoadGuiFrame(file.c_str(), f[1] + i * (f[2] - f[0]), &L.emoticonPressedImages[i]);
  }
}
}  // namespace

MainScreenLayout& MainLayout() { return g_layout; }

// Assigning a fresh record drops every picture, name and rectangle read before.
void ResetMainScreenLayout() { g_layout = MainScreenLayout(); }

void LoadMainScreenLayout() {
  GUI& gui = *GUI::GetInstance();
  MainScreenLayout& L = g_layout;
  gui.LoadLayout(layout_file::kBack);
  gui.LoadControlImage(0, &L.backgroundImage, "Noname");

  const Rect option = Button(gui, "Option", L.optionButtonImages);
  const Rect board = Button(gui, "Bulletin", L.boardButtonImages);
  const Rect users = Button(gui, "Users", L.usersButtonImages);
  Rect emoticon;
  L.hasEmoticonButton = gui.HasControl("Emoticon");
  if (L.hasEmoticonButton) LoadEmoticons(gui, L, &emoticon);
  // The window buttons are stored relative to the row that bounds them, so the row can be placed
  // anywhere. The emoticon rectangle is only read, and only included, when that control exists.
  Rect row = Bounding(Bounding(option, board), users);
  if (L.hasEmoticonButton) row = Bounding(row, emoticon);
  L.windowButtonRowRect = row;
  L.optionButtonRect = Relative(option, row);
  L.boardButtonRect = Relative(board, row);
  L.usersButtonRect = Relative(users, row);
  L.emoticonButtonRect = L.hasEmoticonButton ? Relative(emoticon, row) : Rect{};
  gui.GetControlRect(&L.optionsDialogRect, "OptionRect");
  gui.GetControlRect(&L.boardDialogRect, "BulletinRect");
  gui.GetControlRect(&L.usersDialogRect, "ShowUserRect");

  const Rect mail = Button(gui, "CMail", L.mailButtonImages);
  const Rect group = Button(gui, "CGroup", L.groupViewButtonImages);
  // Only the pictures of CGroup0 are kept; they share CGroup's rectangle.
  Button(gui, "CGroup0", L.groupViewButtonAltImages);
  const Rect shot = Button(gui, "CShot", L.shotButtonImages);
  // The row takes mail's top-left corner and shot's bottom-right corner rather than a bounding
  // box.
  L.bottomButtonRowRect = Rect{mail.top, mail.left, shot.bottom, shot.right};
  L.mailButtonRect = Relative(mail, L.bottomButtonRowRect);
  L.groupViewButtonRect = Relative(group, L.bottomButtonRowRect);
  L.shotButtonRect = Relative(shot, L.bottomButtonRowRect);

  gui.GetControlRect(&L.coordinatesRect, "POS");
  gui.GetControlRect(&L.chatRect, "Chatting");
  gui.GetControlRect(&L.statusRect, "Status");
  const Rect inventory = ControlRect(gui, "Inventory");
  if (gui.HasControl("NewInventoryBackground")) {
    L.inventoryBackgroundRect = L.statusRect;
    gui.LoadControlImage(0, &L.inventoryBackgroundImage, "NewInventoryBackground");
    // For example, an inventory top of 320 under a status top of 300 gives an offset of 20. The
    // else branch clears the picture, so one from an earlier load is not kept.
    L.inventoryOffsetY = inventory.top - L.inventoryBackgroundRect.top;
    L.inventoryOffsetX = inventory.left - L.inventoryBackgroundRect.left;
  } else {
    L.inventoryBackgroundRect = inventory;
    L.inventoryOffsetY = 0;
    L.inventoryOffsetX = 0;
    L.inventoryBackgroundImage = PixMap{};
  }
  // The lookup result is unused; the call only selects the control for the nameless image load
  // that follows.
  gui.FindControl("NewInventoryBackgroundExpanded");
  gui.LoadControlImage(0, &L.inventoryExpandedImage, nullptr);
  const Rect& back = L.inventoryBackgroundRect;
  // The expanded background grows upwards from the bottom of the normal one.
  L.inventoryExpandedRect = Rect{back.bottom - PictureHeight(L.inventoryExpandedImage), back.left, back.bottom,
                                 back.right};
  L.expandButtonRect = Button(gui, "ExpandInventory", L.expandButtonImages);

  const Rect sep = ControlRect(gui, "Separator");
  L.separatorRect = sep;
  gui.LoadControlImage(0, &L.separatorImage, nullptr);
  const Rect si = ControlRect(gui, "SeparatorInit");
  L.separatorInitRect = si;
  // For example, a separator top of 400 and an initial top of 350 give 52. The inner rectangle has
  // the separator's size at the initial place, inset 3 pixels on the left, right and bottom but
  // not the top.
  L.separatorOffset = sep.top + 2 - si.top;
  L.separatorInnerRect =
      Rect{si.top, si.left + 3, si.top + (sep.bottom - sep.top) - 3, si.left + (sep.right - sep.left) - 3};

  LoadOrb(gui, "HP", &L.hpOrbRect, &L.hpOrbImageName, L.hpOrbFrames);
  LoadOrb(gui, "MP", &L.mpOrbRect, &L.mpOrbImageName, L.mpOrbFrames);
  // These start at top -1 and keep it when the text control is absent.
  L.hpTextRect = Rect{-1, 0, 0, 0};
  L.mpTextRect = Rect{-1, 0, 0, 0};
  if (gui.HasControl("HPText")) gui.GetControlRect(&L.hpTextRect, "HPText");
  if (gui.HasControl("MPText")) gui.GetControlRect(&L.mpTextRect, "MPText");

  LoadPanelButtons(gui, L);

  L.helpButtonRect = Button(gui, "HelpBtn", L.helpButtonImages);
  L.townMapButtonRect = Button(gui, "TownmapBtn", L.townMapButtonImages);
  L.hasGroupButton = gui.HasControl("GroupBtn");
  if (L.hasGroupButton) L.groupButtonRect = Button(gui, "GroupBtn", L.groupButtonImages);
  gui.GetControlRect(&L.userNameRect, "UserName");
  gui.GetControlRect(&L.serverNameRect, "ServerName");
  gui.GetControlRect(&L.portraitRect, "Portrait");
  gui.LoadControlImage(0, &L.portraitImage, nullptr);
  // The portrait is sized to its picture keeping its top-left corner, unlike the orbs, which keep
  // their bottom-left.
  L.portraitRect.right = L.portraitRect.left + PictureWidth(L.portraitImage);
  L.portraitRect.bottom = L.portraitRect.top + PictureHeight(L.portraitImage);
  gui.GetControlRect(&L.portraitPictureRect, "PortraitPic");

  gui.GetControlRect(&L.pingRect, "Ping");
  gui.GetImageName(0, nullptr);
  const std::string ping = GUI::ImageName;
  // The four ping pictures are frames 0 to 3 of the Ping control's file, whatever frame the
  // control names.
  for (int i = 0; i < 4; ++i) GUI::LoadGuiFrame(ping.c_str(), i, &L.pingImages[i]);

  // This switches the layout manager to the status file, so every back-file lookup must come
  // before it.
  LoadStatusLayout();

  PixMap button;
  // The standard button size comes from the image library's button picture, not from either layout
  // file.
  ImageLib::GetGuiImage(GUI::kButtonImage, 0, &button);
  L.standardButtonWidth = button.bounds.right - button.bounds.left;
  L.standardButtonHeight = button.bounds.bottom - button.bounds.top;
}

void LoadStatusLayout() {
  static const char* const kStatusFields[17] = {"s_Str", "s_Int", "s_Wis",  "s_Con", "s_Dex",   "s_HP",
                                                "s_HPMax", "s_MP", "s_MPMax", "s_EXP", "s_AEXP", "s_Gold",
                                                "s_GP",  "s_Lev", "s_nextLev", "s_Ab", "s_nextAb"};
  static const char* const kExtraFields[6] = {"e_attack", "e_defense", "e_magic", "e_AC", "e_DMG", "e_HIT"};
  GUI& gui = *GUI::GetInstance();
  MainScreenLayout& L = g_layout;
  gui.LoadLayout(layout_file::kStatus);
  const Rect s = ControlRect(gui, "Status");
  gui.LoadControlImage(0, &L.statusPanelImage, nullptr);
  const Rect e = ControlRect(gui, "ExtraStatus");
  gui.LoadControlImage(0, &L.extraStatusImage, nullptr);
  // Each field is relative to its panel: the 17 status fields to Status and the 6 extra fields to
  // ExtraStatus.
  for (int i = 0; i < 17; ++i) L.statusFieldRects[i] = Relative(ControlRect(gui, kStatusFields[i]), s);
  for (int i = 0; i < 6; ++i) L.extraStatusFieldRects[i] = Relative(ControlRect(gui, kExtraFields[i]), e);
  // FindControl selects LevelUp so the three nameless image loads read its pictures.
  gui.FindControl("LevelUp");
  for (int k = 0; k < 3; ++k) gui.LoadControlImage(k, &L.levelUpImages[k], nullptr);
  L.levelUpRects[0] = Relative(ControlRect(gui, "LevelUp"), s);
  const Rect bottom = Relative(ControlRect(gui, "LevelUpBottom"), s);
  const int64_t dv = bottom.top - L.levelUpRects[0].top;
  const int64_t dh = bottom.left - L.levelUpRects[0].left;
  // The five level-up rectangles step by the LevelUp-to-LevelUpBottom offset, so tops of 50 and 70
  // give 50, 70, 90, 110 and 130.
  for (int k = 1; k < 5; ++k) L.levelUpRects[k] = Moved(L.levelUpRects[0], k * dv, k * dh);
}
