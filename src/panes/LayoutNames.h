/*
 * Gives each layout file name a constant and gathers them all in kAll. Every name is a distinct
 * lowercase text that starts with 'l' and ends in '.txt'. The constants are inline constexpr, so
 * all translation units share one definition of each pointer and of the array. kAll holds the 56
 * constants in declaration order, with kQuantity and kPopupMenu last, so std::size(kAll) is 56,
 * and each entry points at the same text as its named constant.
 */
#pragma once

// The names of the layout files, one constant each: the file of every
// screen, panel and dialog, in the data archives.
namespace layout_file {
inline constexpr const char* kEmoticons = "lemot.txt";
inline constexpr const char* kBack = "lback.txt";
inline constexpr const char* kStatus = "lstat.txt";
inline constexpr const char* kGroupView = "lbgrp.txt";
inline constexpr const char* kUsers = "luser.txt";
inline constexpr const char* kAgreement = "lagre.txt";
inline constexpr const char* kBoardList = "lbdlist.txt";
inline constexpr const char* kArticleList = "larlist.txt";
inline constexpr const char* kArticle = "larti.txt";
inline constexpr const char* kNewArticle = "lnewa.txt";
inline constexpr const char* kMailList = "lmllist.txt";
inline constexpr const char* kMail = "lmail.txt";
inline constexpr const char* kNewMail = "lnewm.txt";
inline constexpr const char* kDeeds = "lqorvins.txt";
inline constexpr const char* kEquipment = "lequip.txt";
inline constexpr const char* kExchange = "lexch.txt";
inline constexpr const char* kExchangeItem = "lexchai.txt";
// Shares its 'lzym' prefix with kMapFrame's name.
inline constexpr const char* kSidePanel = "lzymusr.txt";
inline constexpr const char* kMapFrame = "lzymmap.txt";
inline constexpr const char* kMoney = "lmoney.txt";
// kMerchantBuy's and kMerchantSell's names differ only in the letter before the extension.
inline constexpr const char* kMerchantBuy = "lmerc.txt";
inline constexpr const char* kMerchantSell = "lmerd.txt";
inline constexpr const char* kMessage = "lmsg.txt";
inline constexpr const char* kOptions = "lopt.txt";
inline constexpr const char* kMacro = "lmacro.txt";
inline constexpr const char* kSettings = "lset.txt";
inline constexpr const char* kFriends = "lfriend.txt";
inline constexpr const char* kScroll = "lscroll.txt";
inline constexpr const char* kServers = "lsvr.txt";
inline constexpr const char* kSpellBook = "lssbook.txt";
inline constexpr const char* kCreateAvatar = "lcre_av.txt";
inline constexpr const char* kMainMenu = "lmain.txt";
inline constexpr const char* kTerminal = "lterm.txt";
inline constexpr const char* kLogin = "llogin.txt";
inline constexpr const char* kPassword = "lpasswd.txt";
// Differs from kPassword's name only by the '1' before the extension.
inline constexpr const char* kBirthDate = "lpasswd1.txt";
inline constexpr const char* kItemExchange = "litemex.txt";
inline constexpr const char* kTerminalSettings = "ltermset.txt";
inline constexpr const char* kFamily = "lfamily.txt";
// The kInfo* names all begin with 'll', as does kLogin's.
inline constexpr const char* kInfo = "llinfo.txt";
// kDeeds' name with its last letter before the extension replaced by '2'.
inline constexpr const char* kDeeds2 = "lqorvin2.txt";
inline constexpr const char* kInfoSpell = "llspell.txt";
inline constexpr const char* kInfoEvent = "llevent.txt";
inline constexpr const char* kInfoProperty = "llsprop.txt";
inline constexpr const char* kInfoMap = "llmap.txt";
inline constexpr const char* kInfoAlbum = "llalbum.txt";
inline constexpr const char* kInfoMi = "llmi.txt";
inline constexpr const char* kInfoDi = "lldi.txt";
inline constexpr const char* kKeys = "lkey.txt";
inline constexpr const char* kInfoGui = "llgui.txt";
inline constexpr const char* kManufacture = "lmanu.txt";
// kMainMenu's name with '_av' added before the extension.
inline constexpr const char* kMainMenuAdventure = "lmain_av.txt";
inline constexpr const char* kTerritoryMap = "lbworld.txt";
// kServers' name with a 'b' added before the extension.
inline constexpr const char* kServersB = "lsvrb.txt";
// The quantity dialog and the popup menu.
inline constexpr const char* kQuantity = "lshop1.txt";
inline constexpr const char* kPopupMenu = "lpopup.txt";

// The order follows the declarations above; a name declared without being added here is not in
// kAll.
inline constexpr const char* kAll[] = {
    kEmoticons,   kBack,        kStatus,        kGroupView,     kUsers,          kAgreement,   kBoardList,
    kArticleList, kArticle,     kNewArticle,    kMailList,      kMail,           kNewMail,     kDeeds,
    kEquipment,   kExchange,    kExchangeItem,  kSidePanel,     kMapFrame,       kMoney,       kMerchantBuy,
    kMerchantSell, kMessage,    kOptions,       kMacro,         kSettings,       kFriends,     kScroll,
    kServers,     kSpellBook,   kCreateAvatar,  kMainMenu,      kTerminal,       kLogin,       kPassword,
    kBirthDate,   kItemExchange, kTerminalSettings, kFamily,    kInfo,           kDeeds2,      kInfoSpell,
    kInfoEvent,   kInfoProperty, kInfoMap,      kInfoAlbum,     kInfoMi,         kInfoDi,      kKeys,
    kInfoGui,     kManufacture, kMainMenuAdventure, kTerritoryMap, kServersB,    kQuantity,    kPopupMenu,
};
}  // namespace layout_file
