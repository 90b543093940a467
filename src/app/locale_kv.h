#pragma once
// The game's own texts: the difficulty names, the texts of the game's message boxes and the bonus
// captions. One instance lives for the whole run; the locale script replaces texts field by field,
// and readers take the fields at each use, so a replacement is seen everywhere afterwards.
#include "app/saves/difficulty_texts.h"
#include "core/string.h"
#include "level/bonus_texts.h"

// The difficulty names come first, as the base the players and high scores read them through; the
// bonus captions are the base the level reads through the game services.
struct cLocaleKV : cDifficultyTexts, cBonusTexts
{
    orv::string CongratulationsHeader = "A winner!";
    orv::string CongratulationsText =
        "Congratulations!\nYou have beat KV2!\n \nWe hope you\nenjoyed KV2. Try play one\nof the level packs!";
    orv::string GameOverHeader = "Oops!";
    orv::string GameOverText = " \nGame over!\nTry again.";
    orv::string GameSaved = " \nGame has been\nsaved.";
    orv::string ErrorEmptyPlayerName = " \nCan't create a user\nwith no name!";
    orv::string ErrorPlayerExist = " \nA user with this\nname already\nexists!";
    orv::string ErrorOnePlayer = " \nCan't delete the\nonly player!";
    orv::string ConfirmDeletePlayer = "Are you sure you\nwant to delete\nplayer '%s'?";
    orv::string ConfirmExitGame = "Are you sure you\nwant to exit\nthe game?";

    // The fields by name for the script binding: the difficulty names, the texts above, the bonus captions.
    struct cField
    {
        const char* name;
        orv::string cLocaleKV::*member;
    };
    static constexpr int e_FieldCount = 46;
    static const cField* Fields();
};

// The one instance, with the English texts until the locale script changes them.
extern cLocaleKV g_LocaleKV;

struct lua_State;
// Class cLocaleKV for scripts, one read-write string property per field.
void BindLocaleKVLua(lua_State* L);
// The instance as the script global "locale"; nothing without a script host.
void RegisterLocaleKV();
