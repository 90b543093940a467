-- The splash screen shown while the program starts, before the loading screen. Each node is one
-- full-screen picture shown for its seconds: it fades in from black over the first half second and
-- out to black over the last, so a node of a second is at full brightness for an instant. The splash
-- takes no input: every start waits for it, so keep it short.
-- Pictures: "splash1" and "splash2" are read from fsdata/, every file of texture/splash/ by its name.
-- Places are on a screen of 800 x 600, x to the right and y upwards from the bottom left corner.

function FillSplash(w)
    w:SetBackColor(0, 0, 0)
    local title = w:AddNode(1.0)
    title:AddImage("splash2", 0, 0, 800, 600)
    title:AddImage("splash_title", 0, 360, 800, 200)
    return 1
end
