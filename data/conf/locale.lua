-- The game's own texts where its defaults do not fit this game: the box after the last level of a
-- theme, and the short messages, each written as sentences on lines that fill the message box.
-- A message box shows a text's lines from the top; a first line of one blank leaves it empty.

locale.CongratulationsHeader = "Theme complete!"
locale.CongratulationsText = "Congratulations! You have cleared\nevery level of this theme.\n \n" ..
                             "Choose another theme in the level\nchooser and play on."
locale.GameOverText = " \nGame over. Try again!"
locale.GameSaved = " \nYour game has been saved."
locale.ErrorEmptyPlayerName = " \nA player needs a name."
locale.ErrorPlayerExist = " \nThat name is taken by another player."
locale.ErrorOnePlayer = " \nThe only player cannot be deleted."
locale.ConfirmDeletePlayer = " \nDelete the player '%s'?"
locale.ConfirmExitGame = " \nDo you really want to quit the game?"
