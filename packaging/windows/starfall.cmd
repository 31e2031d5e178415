@echo off
rem Starts Starfall in its own folder, where its pictures are, in a
rem console large enough for the field, and keeps the window open at the
rem end (a double-clicked program's window closes with it, taking the
rem "Game Over!" line or a fault report along), showing the exit status.
setlocal
cd /d "%~dp0"
rem The size is asked for; a console that cannot take it (Wine has no
rem "mode") keeps its own.
mode con: cols=100 lines=50 >nul 2>&1
game.exe
set status=%ERRORLEVEL%
echo.
echo Starfall ended with exit status %status%.
pause
exit /b %status%
